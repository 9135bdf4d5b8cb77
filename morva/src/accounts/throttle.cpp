#include "accounts/throttle.h"

#include <algorithm>
#include <mutex>

#include "db/transaction.h"

namespace vendalune {
namespace {

constexpr UnixTime WINDOW = 900;
constexpr std::int64_t MAX_FAILURES = 5;

std::mutex one_attempt_at_a_time;

Result<void> refuse_if_locked(Db& db, const std::vector<ThrottleKey>& keys, UnixTime now) {
  TRY(db_write(db, "DELETE FROM login_fail WHERE at <= ?", {now - WINDOW}));

  UnixTime retry_after = 0;
  for (const ThrottleKey& key : keys) {
    TRY_ASSIGN(const auto row, db_first_row(db, "SELECT COUNT(*), MIN(at) FROM login_fail WHERE key = ?", {key}));
    if (!row || row->integer(0) < MAX_FAILURES) continue;
    const UnixTime oldest = std::clamp(row->integer(1), now - WINDOW + 1, now);
    retry_after = std::max(retry_after, oldest + WINDOW - now);
  }
  if (retry_after > 0) return refuse(HttpStatus::TooManyRequests, "locked", {{"retry_after", retry_after}});
  return {};
}

Result<void> record_failure(Db& db, const std::vector<ThrottleKey>& keys, UnixTime now) {
  return run_in_transaction(db, [&]() -> Result<void> {
    for (const ThrottleKey& key : keys) TRY(db_execute(db, "INSERT INTO login_fail(key,at) VALUES(?,?)", {key, now}));
    return {};
  });
}

}  // namespace

Result<void> run_throttled(Db& db, const std::vector<ThrottleKey>& keys,
                           const std::function<Result<void>(UnixTime now)>& attempt) {
  const std::scoped_lock lock(one_attempt_at_a_time);
  const UnixTime now = now_unix();
  TRY(refuse_if_locked(db, keys, now));
  auto outcome = attempt(now);
  if (!outcome && outcome.error().status == HttpStatus::Unauthorized) TRY(record_failure(db, keys, now));
  return outcome;
}

Result<void> clear_failures(Db& db, const ThrottleKey& key) {
  TRY(db_execute(db, "DELETE FROM login_fail WHERE key = ?", {key}));
  return {};
}

}  // namespace vendalune
