#include "accounts/throttle.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "db/transaction.h"

namespace vendalune {
namespace {

constexpr UnixTime WINDOW = 900;
constexpr std::int64_t MAX_FAILURES = 5;
/// The addresses whose failed sign-ins are remembered in memory: each costs some tens of bytes.
constexpr std::size_t MOST_FAILING_ADDRESSES = 1 << 16;

/// The last failed sign-in of each address that has failed lately.
class FailingAddresses {
 public:
  void note(std::string_view address, UnixTime now) {
    const std::scoped_lock lock(mutex_);
    if (last_failure_.size() >= MOST_FAILING_ADDRESSES && now > swept_) {
      swept_ = now;
      std::erase_if(last_failure_, [&](const auto& entry) { return entry.second <= now - WINDOW; });
    }
    // A crowd of more addresses than this only makes a few of its own look new again.
    if (last_failure_.size() >= MOST_FAILING_ADDRESSES) last_failure_.erase(last_failure_.begin());
    last_failure_.insert_or_assign(std::string(address), now);
  }

  bool has_failed(std::string_view address, UnixTime now) const {
    const std::scoped_lock lock(mutex_);
    const auto found = last_failure_.find(std::string(address));
    return found != last_failure_.end() && found->second > now - WINDOW;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, UnixTime> last_failure_;
  /// When the failures past the window were last forgotten: at most once a second, however large the crowd.
  UnixTime swept_ = 0;
};

FailingAddresses& failing_addresses() {
  // Never destroyed, as a pool thread may still be signing in while the process ends.
  static auto* const addresses = new FailingAddresses();
  return *addresses;
}

/// The rows that an attempt has written as its failures before it was made.
using HeldFailures = std::vector<std::int64_t>;

/// The seconds until the most constrained of the keys may try again, or 0 when none is locked.
Result<UnixTime> seconds_locked(Db& db, const std::vector<ThrottleKey>& keys, UnixTime now) {
  UnixTime retry_after = 0;
  for (const ThrottleKey& key : keys) {
    TRY_ASSIGN(const auto row, db_first_row(db, "SELECT COUNT(*), MIN(at) FROM login_fail WHERE key = ?", {key}));
    if (!row || row->integer(0) < MAX_FAILURES) continue;
    const UnixTime oldest = std::clamp(row->integer(1), now - WINDOW + 1, now);
    retry_after = std::max(retry_after, oldest + WINDOW - now);
  }
  return retry_after;
}

/// Refuses when a key is locked; otherwise writes the attempt's failure of every key at once, in the same
/// transaction as the count. So attempts made at the same moment each see the others, and no more of them pass
/// than the count allows, however many are judged at once.
Result<HeldFailures> hold_attempt(Db& db, const std::vector<ThrottleKey>& keys, UnixTime now) {
  UnixTime retry_after = 0;
  HeldFailures held;
  const auto count_and_hold = [&]() -> Result<void> {
    TRY(db_execute(db, "DELETE FROM login_fail WHERE at <= ?", {now - WINDOW}));
    TRY_ASSIGN(retry_after, seconds_locked(db, keys, now));
    if (retry_after > 0) return {};
    for (const ThrottleKey& key : keys) {
      TRY_ASSIGN(const std::int64_t row, db_insert(db, "INSERT INTO login_fail(key,at) VALUES(?,?)", {key, now}));
      held.push_back(row);
    }
    return {};
  };
  TRY(run_in_transaction(db, count_and_hold));
  if (retry_after > 0) return refuse(HttpStatus::TooManyRequests, "locked", {{"retry_after", retry_after}});
  return held;
}

/// The attempt did not fail after all.
Result<void> release(Db& db, const HeldFailures& held) {
  return run_in_transaction(db, [&]() -> Result<void> {
    for (const std::int64_t row : held) TRY(db_execute(db, "DELETE FROM login_fail WHERE rowid = ?", {row}));
    return {};
  });
}

}  // namespace

Result<void> run_throttled(Db& db, const std::vector<ThrottleKey>& keys,
                           const std::function<Result<void>(UnixTime now)>& attempt) {
  const UnixTime now = now_unix();
  TRY_ASSIGN(const HeldFailures held, hold_attempt(db, keys, now));
  auto outcome = attempt(now);
  if (!outcome && outcome.error().status == HttpStatus::Unauthorized) return outcome;
  // A row that stays counts one failure too many for a while, which errs on the safe side.
  std::ignore = release(db, held);
  return outcome;
}

void note_failed_sign_in(std::string_view address, UnixTime now) {
  failing_addresses().note(address, now);
}

bool has_failed_sign_in_lately(std::string_view address, UnixTime now) {
  return failing_addresses().has_failed(address, now);
}

Result<void> clear_failures(Db& db, const ThrottleKey& key) {
  TRY(db_execute(db, "DELETE FROM login_fail WHERE key = ?", {key}));
  return {};
}

}  // namespace vendalune
