/*
 * Maps rows of `users` to `User` values and JSON, and writes the changes back. `list_users` and
 * `find_user` select `USER_COLUMNS` and pass the rows to `read_user`, so one column order serves
 * both. `replace_password` and `store_user_active` change the row first and touch sessions only
 * once a row has matched. They run several statements and open no transaction themselves, so the
 * caller's must hold these together.
 */
#include "accounts/users.h"

#include <fmt/core.h>

#include "accounts/live_sessions.h"
#include "base/build_info.h"

namespace vendalune {

// Reads by position, so its indexes must follow the order of `USER_COLUMNS`. A query may add
// columns of its own after the sixth.
User read_user(const Row& row) {
  return {.id = row.integer(0),
          .login = row.text(1),
          .name = row.text(2),
          .role = row.choice(3, Role::Cleaner),
          .active = row.flag(4),
          .created_at = row.integer(5)};
}

Result<bool> db_has_users(Db& db) {
  return db_exists(db, "SELECT 1 FROM users LIMIT 1");
}

Result<std::int64_t> count_users(Db& db) {
  return db_integer(db, "SELECT COUNT(*) FROM users");
}

Result<std::vector<User>> list_users(Db& db) {
  return db_query(db, fmt::format("SELECT {} FROM users u ORDER BY id", USER_COLUMNS), {}, read_user);
}

Result<User> find_user(Db& db, UserId id) {
  TRY_ASSIGN(const auto row, db_first_row(db, fmt::format("SELECT {} FROM users u WHERE id = ?", USER_COLUMNS), {id}));
  if (!row) return not_found();
  return read_user(*row);
}

Result<User> insert_user(Db& db, const NewUser& user, UnixTime now) {
  TRY_ASSIGN(const UserId id,
             db_insert(db, "INSERT INTO users(login,name,role,pw,active,created_at,seen_version) VALUES(?,?,?,?,1,?,?)",
                       {user.login, user.name, user.role, user.password_hash, now, APP_VERSION}));
  // Reading the row back returns what the database stored, under the id that it gave.
  return find_user(db, id);
}

Result<void> replace_password(Db& db, UserId id, std::string_view password_hash, std::string_view kept_session) {
  TRY_ASSIGN(const auto changed, db_execute(db, "UPDATE users SET pw = ? WHERE id = ?", {password_hash, id}));
  // A matched row counts as changed even if its value stays the same, so 0 means that no user has
  // this id.
  if (changed == 0) return not_found();
  // Should the transaction roll back, these sessions only lose their place in line until their next request.
  live_sessions().forget_user(id, kept_session);
  TRY(db_execute(db, "DELETE FROM sessions WHERE user_id = ? AND token_hash <> ?", {id, kept_session}));
  return {};
}

Result<void> store_user_active(Db& db, UserId id, bool active) {
  TRY_ASSIGN(const auto changed, db_execute(db, "UPDATE users SET active = ? WHERE id = ?", {active, id}));
  if (changed == 0) return not_found();
  // Starting a user again restores no session: those that the stop deleted stay gone.
  if (active) return {};
  live_sessions().forget_user(id);
  TRY(db_execute(db, "DELETE FROM sessions WHERE user_id = ?", {id}));
  return {};
}

JsonObject identity_json(const User& user) {
  return {{"id", user.id}, {"login", user.login}, {"name", user.name}, {"role", name_of(user.role)}};
}

JsonObject user_json(const User& user) {
  JsonObject json = identity_json(user);
  json["active"] = user.active;
  json["created_at"] = user.created_at;
  return json;
}

}  // namespace vendalune
