// A browser proves who it is with a random token. The database holds only the token's hash.
#pragma once

#include "accounts/users.h"

namespace vendalune {

/// A session ends when it has not been used for this long.
inline constexpr UnixTime SESSION_IDLE_LIMIT = 30 * SECONDS_PER_DAY;

struct SessionUser : User {
  std::string token_hash;
  /// This lookup gave the session its full time again, so the cookie should get it too.
  bool renewed = false;
};

/// A user with the token of the session that was just made for them.
struct SignIn {
  User user;
  std::string token;
};

std::string token_hash(std::string_view token);

Result<SignIn> create_session(Db& db, const User& user, UnixTime now);

enum class SessionRefresh { Due, Never };

/// The user of a live session, unless they were stopped; a session that is due gets its full time again. Call this
/// and the next outside any transaction.
Result<std::optional<SessionUser>> lookup_session(Db& db, std::string_view token, UnixTime now,
                                                  SessionRefresh refresh = SessionRefresh::Due);

Result<void> end_session(Db& db, const SessionUser& user);

}  // namespace vendalune
