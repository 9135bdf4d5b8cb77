/*
 * Lets an owner add users, change them, set their passwords and stop them. Each function that
 * writes first confirms that the actor is still an active owner, then makes the change and records
 * it in the audit log. None of them opens a transaction, so the caller must hold one for the
 * check, the change and the log entry to stand or fall together. `read_new_user` needs no database
 * and does its slow hashing before that.
 */
#include "accounts/staff.h"

#include "accounts/field_rules.h"
#include "base/fields.h"
#include "settings/audit.h"

namespace vendalune {
namespace {

Result<void> require_still_owner(Db& db, const Actor& actor) {
  // Reads the actor's row anew, because another owner may have stopped or demoted them since their
  // request was let in.
  TRY_ASSIGN(const User user, find_user(db, actor.id));
  if (!user.active || user.role != Role::Owner) return forbidden();
  return {};
}

// Works on its own copy, so the caller can compare before and after. An absent key leaves its
// field as it was.
Result<User> apply_changes(User user, const JsonObject& body) {
  if (const Json* name = body.if_contains("name")) {
    TRY_ASSIGN(user.name, require_name(as_text(*name).value_or("")));
  }
  if (const Json* role = body.if_contains("role")) {
    TRY_ASSIGN(user.role, require_role_name(as_text(*role).value_or("")));
  }
  return user;
}

}  // namespace

Result<NewUser> read_new_user(const JsonObject& body) {
  TRY_ASSIGN(const auto login, require_text_field(body, "login"));
  TRY_ASSIGN(const auto name, require_text_field(body, "name"));
  TRY_ASSIGN(const auto role, require_text_field(body, "role"));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));

  NewUser user;
  TRY_ASSIGN(user.login, require_login(login));
  TRY_ASSIGN(user.name, require_name(name));
  TRY_ASSIGN(user.role, require_role_name(role));
  // Hashed last, so a bad login, name or role is refused without the slow work.
  TRY_ASSIGN(user.password_hash, hash_new_password(password));
  return user;
}

Result<User> create_user(Db& db, const NewUser& user, const Actor& actor) {
  TRY(require_still_owner(db, actor));
  // The login is in its stored lower-case form by now, so "Anna" is refused where "anna" exists.
  TRY_ASSIGN(const bool taken, db_exists(db, "SELECT 1 FROM users WHERE login = ?", {user.login}));
  if (taken) return refuse(HttpStatus::Conflict, "login_taken");

  TRY_ASSIGN(User created, insert_user(db, user, actor.now));
  TRY(audit_log(db, actor.now, actor.id, "user.create",
                {{"id", created.id}, {"login", created.login}, {"role", name_of(created.role)}}));
  return created;
}

Result<User> update_user(Db& db, UserId id, const JsonObject& body, const Actor& actor) {
  // Any other key refuses the whole request, so a caller who sends "login" or "password" here is
  // not left thinking that it was changed.
  if (!require_known_keys(body, {"name", "role"})) return bad_request();
  TRY(require_still_owner(db, actor));
  TRY_ASSIGN(const User before, find_user(db, id));
  TRY_ASSIGN(User after, apply_changes(before, body));
  // Owners may rename themselves, and may send the role they already have, but cannot give up
  // their own. Whoever acts is therefore still an owner afterwards.
  if (id == actor.id && after.role != before.role) return bad_request("self");

  const JsonArray keys = changed_keys(body, user_json(before), user_json(after));
  // Sending the values that are already stored is a success without a write or a log entry.
  if (keys.empty()) return after;
  TRY(db_execute(db, "UPDATE users SET name = ?, role = ? WHERE id = ?", {after.name, after.role, id}));
  TRY(audit_log(db, actor.now, actor.id, "user.update", {{"id", id}, {"keys", keys}}));
  return after;
}

Result<void> set_user_password(Db& db, UserId id, std::string_view password_hash, std::string_view asking_session,
                               const Actor& actor) {
  TRY(require_still_owner(db, actor));
  // The asking session is passed on to be spared, which matters when owners set their own password
  // this way.
  TRY(replace_password(db, id, password_hash, asking_session));
  return audit_log(db, actor.now, actor.id, "user.password", {{"id", id}});
}

Result<void> set_user_active(Db& db, UserId id, bool active, const Actor& actor) {
  // Only stopping oneself is refused, and before any query. Since the actor stays active, stopping
  // others can never leave the program without an owner.
  if (id == actor.id && !active) return bad_request("self");
  TRY(require_still_owner(db, actor));
  TRY(store_user_active(db, id, active));
  return audit_log(db, actor.now, actor.id, "user.active", {{"id", id}, {"active", active}});
}

}  // namespace vendalune
