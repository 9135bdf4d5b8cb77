#include "accounts/sign_in.h"

#include <fmt/core.h>

#include "accounts/field_rules.h"
#include "accounts/throttle.h"
#include "base/crypto.h"
#include "base/fields.h"
#include "base/unicode.h"
#include "db/transaction.h"
#include "settings/audit.h"
#include "settings/store.h"

namespace vendalune {
namespace {

/// What the password of an unknown login is checked against, so that it takes as long as that of a known one.
const std::string& dummy_password_hash() {
  static const std::string hash = hash_password(random_bytes(18)).value();
  return hash;
}

/// The active user with that login and password.
Result<std::optional<User>> authenticate(Db& db, std::string_view login, std::string_view password) {
  const std::string sql = fmt::format("SELECT {}, u.pw FROM users u WHERE login = ?", USER_COLUMNS);
  TRY_ASSIGN(const auto row, db_first_row(db, sql, {login}));
  const bool matches = verify_password(password, row ? row->text(6) : dummy_password_hash());
  if (!matches || !row) return std::nullopt;
  const User user = read_user(*row);
  return user.active ? std::optional(user) : std::nullopt;
}

Result<void> change_own_password(Db& db, const SessionUser& user, std::string_view password_hash, UnixTime now) {
  return run_in_transaction(db, [&]() -> Result<void> {
    TRY(replace_password(db, user.id, password_hash, user.token_hash));
    return audit_log(db, now, user.id, "user.password", {{"id", user.id}, {"self", true}});
  });
}

}  // namespace

Result<void> require_no_users(Db& db) {
  TRY_ASSIGN(const bool set_up, db_has_users(db));
  if (set_up) return refuse(HttpStatus::Conflict, "already_set_up");
  return {};
}

Result<SignIn> create_first_owner(Db& db, const JsonObject& body) {
  TRY_ASSIGN(const auto typed_property, require_text_field(body, "property_name"));
  TRY_ASSIGN(const auto name, require_text_field(body, "name"));
  TRY_ASSIGN(const auto login, require_text_field(body, "login"));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));

  TRY_ASSIGN(const std::string property, or_else(check_text(typed_property, MAX_NAME_LENGTH), bad_request()));
  NewUser first{.role = Role::Owner};
  TRY_ASSIGN(first.name, require_name(name));
  TRY_ASSIGN(first.login, require_login(login));
  TRY_ASSIGN(first.password_hash, hash_new_password(password));

  return run_in_transaction(db, [&]() -> Result<SignIn> {
    TRY(require_no_users(db));
    const UnixTime now = now_unix();
    TRY_ASSIGN(const User owner, insert_user(db, first, now));
    TRY(store_property_name(db, property));
    TRY(audit_log(db, now, owner.id, "setup", {}));
    return create_session(db, owner, now);
  });
}

Result<SignIn> check_login(Db& db, const JsonObject& body, std::string_view client_ip) {
  TRY_ASSIGN(const auto typed_login, require_text_field(body, "login"));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));
  const std::string login = to_lower(trim(typed_login));

  SignIn sign_in;
  TRY(run_throttled(db, {fmt::format("ip:{}", client_ip), login_throttle_key(login)},
                    [&](UnixTime now) -> Result<void> {
                      TRY_ASSIGN(const auto user, authenticate(db, login, password));
                      if (!user) return refuse(HttpStatus::Unauthorized, "bad_login");
                      return run_in_transaction(db, [&]() -> Result<void> {
                        TRY_ASSIGN(sign_in, create_session(db, *user, now));
                        return clear_failures(db, login_throttle_key(login));
                      });
                    }));
  return sign_in;
}

Result<void> verify_and_change_password(Db& db, const SessionUser& user, const JsonObject& body) {
  TRY_ASSIGN(const auto current, require_text_field(body, "current"));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));

  return run_throttled(db, {login_throttle_key(user.login)}, [&](UnixTime now) -> Result<void> {
    TRY_ASSIGN(const auto proven, authenticate(db, user.login, current));
    if (!proven) return refuse(HttpStatus::Unauthorized, "bad_password");
    TRY_ASSIGN(const std::string password_hash, hash_new_password(password));
    return change_own_password(db, user, password_hash, now);
  });
}

}  // namespace vendalune
