#include "accounts/sessions.h"

#include <fmt/core.h>

#include "accounts/live_sessions.h"
#include "base/crypto.h"
#include "db/transaction.h"

namespace vendalune {
namespace {

/// Writing the time of every single use would make each request a write.
constexpr UnixTime REFRESH_AFTER = 600;

}  // namespace

std::string token_hash(std::string_view token) {
  return sha256_hex(token);
}

Result<SignIn> create_session(Db& db, const User& user, UnixTime now) {
  std::string token = to_base64_url(random_bytes(32));
  const std::string hash = token_hash(token);
  TRY(db_execute(db, "INSERT INTO sessions(token_hash,user_id,created_at,last_seen) VALUES(?,?,?,?)",
                 {hash, user.id, now, now}));
  // Should the transaction roll back, nobody holds the token: so the phone's first request goes first already.
  live_sessions().note(hash, user.id, now + SESSION_IDLE_LIMIT);
  return SignIn{user, std::move(token)};
}

Result<std::optional<SessionUser>> lookup_session(Db& db, std::string_view token, UnixTime now) {
  const std::string hash = token_hash(token);
  const std::string sql = fmt::format(
      "SELECT {}, s.last_seen FROM sessions s JOIN users u ON u.id = s.user_id "
      "WHERE s.token_hash = ? AND u.active = 1 AND s.last_seen > ?",
      USER_COLUMNS);
  TRY_ASSIGN(const auto row, db_first_row(db, sql, {hash, now - SESSION_IDLE_LIMIT}));
  if (!row) {
    live_sessions().forget(hash);
    return std::nullopt;
  }
  SessionUser user{read_user(*row), hash, row->integer(6) <= now - REFRESH_AFTER};
  live_sessions().note(hash, user.id, row->integer(6) + SESSION_IDLE_LIMIT);
  return user;
}

bool renew_session(Db& db, const SessionUser& user, UnixTime now) {
  // A renewal that fails is no reason to refuse the user, nor to make them wait for it.
  if (!db_write_if_free(db, "UPDATE sessions SET last_seen = ? WHERE token_hash = ?", {now, user.token_hash})) {
    return false;
  }
  live_sessions().note(user.token_hash, user.id, now + SESSION_IDLE_LIMIT);
  return true;
}

Result<void> end_session(Db& db, const SessionUser& user) {
  live_sessions().forget(user.token_hash);
  return db_write(db, "DELETE FROM sessions WHERE token_hash = ?", {user.token_hash});
}

}  // namespace vendalune
