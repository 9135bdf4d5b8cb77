// A browser proves who it is with a random token. The database holds only the token's hash.
#pragma once

#include "accounts/users.h"

namespace vendalune {

/// A session ends when it has not been used for this long.
inline constexpr UnixTime SESSION_IDLE_LIMIT = 30 * SECONDS_PER_DAY;

struct SessionUser : User {
  std::string token_hash;
  /// The session has not been given its full time again for a while: the next reply should renew it.
  bool renewal_due = false;
};

/// A user with the token of the session that was just made for them.
struct SignIn {
  User user;
  std::string token;
};

std::string token_hash(std::string_view token);

Result<SignIn> create_session(Db& db, const User& user, UnixTime now);

/// The user of a live session, unless they were stopped. Reads only.
Result<std::optional<SessionUser>> lookup_session(Db& db, std::string_view token, UnixTime now);

/// Gives the session its full time again, unless the database is busy: a renewal never waits, and the next request
/// tries again. Whether it did. Call this and the next outside any transaction.
bool renew_session(Db& db, const SessionUser& user, UnixTime now);

Result<void> end_session(Db& db, const SessionUser& user);

}  // namespace vendalune
