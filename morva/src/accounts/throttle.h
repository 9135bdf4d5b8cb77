// Slows down guessing: a key with five failures in the last 15 minutes is refused further attempts.
#pragma once

#include <functional>

#include "base/dates.h"
#include "db/db.h"

namespace vendalune {

/// "ip:…", "user:…" or "reset:local".
using ThrottleKey = std::string;

inline ThrottleKey login_throttle_key(std::string_view login) {
  return "user:" + std::string(login);
}

/// Runs `attempt` unless a key is locked, which is 429 with "retry_after". An attempt that ends in 401 counts as a
/// failure of every key.
///
/// Attempts run at the same time, but each is counted as a failure from before it starts until it has succeeded:
/// so a burst cannot slip past the count while its hashes are computed. Call it outside any transaction.
Result<void> run_throttled(Db& db, const std::vector<ThrottleKey>& keys,
                           const std::function<Result<void>(UnixTime now)>& attempt);

Result<void> clear_failures(Db& db, const ThrottleKey& key);

/// Remembers, in memory, that a sign-in from `address` failed or was refused as locked. Any thread may call it.
void note_failed_sign_in(std::string_view address, UnixTime now);

/// Whether a sign-in from `address` has failed within the throttle's window, as far as this process remembers: it
/// reads no database, so that it may judge a request before the request waits for anything. It remembers tens of
/// thousands of addresses, and forgets some beyond them. Any thread may call it.
bool has_failed_sign_in_lately(std::string_view address, UnixTime now);

}  // namespace vendalune
