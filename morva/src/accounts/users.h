// The `users` table.
#pragma once

#include "accounts/role.h"
#include "base/actor.h"
#include "db/db.h"

namespace vendalune {

struct User {
  UserId id = 0;
  std::string login;
  std::string name;
  Role role = Role::Cleaner;
  bool active = false;
  UnixTime created_at = 0;
};

/// A user whose fields have passed their rules.
struct NewUser {
  std::string login;
  std::string name;
  Role role = Role::Cleaner;
  std::string password_hash;
};

/// The columns that `read_user` expects first in a row, for a table called `u`.
inline constexpr std::string_view USER_COLUMNS = "u.id, u.login, u.name, u.role, u.active, u.created_at";
User read_user(const Row& row);

/// False until the first-run setup is done.
Result<bool> db_has_users(Db& db);
Result<std::int64_t> count_users(Db& db);

/// By id, the stopped ones included.
Result<std::vector<User>> list_users(Db& db);
/// Or 404.
Result<User> find_user(Db& db, UserId id);

/// The user starts active, with this version's release notes counted as seen.
Result<User> insert_user(Db& db, const NewUser& user, UnixTime now);

/// Stores the hash and signs the user out everywhere, except in the session with the hash `kept_session`. Or 404.
Result<void> replace_password(Db& db, UserId id, std::string_view password_hash, std::string_view kept_session);

/// Stopping a user also ends their sessions. Or 404.
Result<void> store_user_active(Db& db, UserId id, bool active);

/// {"id","login","name","role"}
JsonObject identity_json(const User& user);
/// The same with "active" and "created_at".
JsonObject user_json(const User& user);

}  // namespace vendalune
