/*
 * Turns a password into a session, or into the right to change that password. Login and password
 * change run under the throttle and share one pattern: `authenticate` verifies the password
 * outside a transaction and returns a proof, then a transaction confirms with
 * `require_still_valid` that the proof still holds before it writes. The first-run setup has no
 * password to verify and relies instead on there being no user yet.
 */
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
  // Made once, on the first call, and then shared by all threads; `value` throws if the hashing
  // fails.
  static const std::string hash = hash_password(random_bytes(18)).value();
  return hash;
}

/// A user who has given the password of which `password_hash` is the hash.
struct Proof {
  User user;
  // The hash as it was when the password was verified, kept to be compared with the stored one
  // later.
  std::string password_hash;
};

/// Proves the active user with that login, or refuses with `refusal`.
Result<Proof> authenticate(Db& db, std::string_view login, std::string_view password, const Failure& refusal) {
  // `USER_COLUMNS` must fill columns 0 to 5, because the hash is read as column 6. Adding a column
  // there shifts it.
  const std::string sql = fmt::format("SELECT {}, u.pw FROM users u WHERE login = ?", USER_COLUMNS);
  TRY_ASSIGN(const auto row, db_first_row(db, sql, {login}));
  // Runs even when no row was found, so the outcome is decided only after the slow work is done.
  const bool matches = verify_password(password, row ? row->text(6) : dummy_password_hash());
  if (!matches || !row) return refusal;
  Proof proof{read_user(*row), row->text(6)};
  // A stopped account is refused only after the password check and with the same failure, so the
  // reply does not give the account away.
  if (!proof.user.active) return refusal;
  return proof;
}

/// A password is verified without the write lock. Meanwhile an owner may have replaced it, or stopped the account, to
/// shut out the very person who gave it.
Result<void> require_still_valid(Db& db, const Proof& proof, const Failure& refusal) {
  // Looks for the same id with the very hash that was verified. A password replaced in between
  // leaves another hash in the row, and the proof fails.
  TRY_ASSIGN(const bool valid, db_exists(db, "SELECT 1 FROM users WHERE id = ? AND pw = ? AND active = 1",
                                         {proof.user.id, proof.password_hash}));
  if (!valid) return refusal;
  return {};
}

Result<void> change_own_password(Db& db, const SessionUser& user, std::string_view password_hash, UnixTime now) {
  // The token hash names the session that asks, which is the one to be kept.
  TRY(replace_password(db, user.id, password_hash, user.token_hash));
  return audit_log(db, now, user.id, "user.password", {{"id", user.id}, {"self", true}});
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
  // The slow hash comes last, when all the other fields have passed.
  TRY_ASSIGN(first.password_hash, hash_new_password(password));

  return run_in_transaction(db, [&]() -> Result<SignIn> {
    // Asked inside the transaction that inserts the owner, so the answer still holds when the row
    // is written.
    TRY(require_no_users(db));
    const UnixTime now = now_unix();
    TRY_ASSIGN(const User owner, insert_user(db, first, now));
    TRY(store_property_name(db, property));
    TRY(audit_log(db, now, owner.id, "setup", {}));
    // The session belongs to the same transaction: if it cannot be made, no owner remains either,
    // and the setup can be tried again.
    return create_session(db, owner, now);
  });
}

Result<SignIn> check_login(Db& db, const JsonObject& body, std::string_view client_ip) {
  TRY_ASSIGN(const auto typed_login, require_text_field(body, "login"));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));
  // Not checked against the rules for a new login: one that is too long simply matches no user and
  // gets the ordinary refusal. Folding makes " Anna " and "anna" share one throttle key.
  const std::string login = to_lower(trim(typed_login));

  const Failure bad_login = refuse(HttpStatus::Unauthorized, "bad_login");
  // Filled in by the attempt below, and returned only if that succeeded.
  SignIn sign_in;
  const auto attempt = [&](UnixTime now) -> Result<void> {
    TRY_ASSIGN(const Proof proof, authenticate(db, login, password, bad_login));
    return run_in_transaction(db, [&]() -> Result<void> {
      TRY(require_still_valid(db, proof, bad_login));
      TRY_ASSIGN(sign_in, create_session(db, proof.user, now));
      // Clears the failures of this login only; the key of the address is not touched here.
      return clear_failures(db, login_throttle_key(login));
    });
  };
  // Two keys, so that one address trying many logins and many addresses trying one login are both
  // held back.
  const auto outcome = run_throttled(db, {fmt::format("ip:{}", client_ip), login_throttle_key(login)}, attempt);
  if (!outcome) {
    const HttpStatus status = outcome.error().status;
    // Only a wrong login or a throttled attempt is noted against the address; a malformed request
    // or a database error is not.
    if (status == HttpStatus::Unauthorized || status == HttpStatus::TooManyRequests) {
      note_failed_sign_in(client_ip, now_unix());
    }
    return Failure(outcome.error());
  }
  return sign_in;
}

Result<void> verify_and_change_password(Db& db, const SessionUser& user, const JsonObject& body) {
  TRY_ASSIGN(const auto current, require_text_field(body, "current"));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));

  const Failure bad_password = refuse(HttpStatus::Unauthorized, "bad_password");
  // The same key as for the login, so guesses at the current password count together with those
  // made at the sign-in.
  return run_throttled(db, {login_throttle_key(user.login)}, [&](UnixTime now) -> Result<void> {
    TRY_ASSIGN(const Proof proof, authenticate(db, user.login, current, bad_password));
    // The new password is looked at only once the current one is proven, and is hashed before the
    // transaction opens.
    TRY_ASSIGN(const std::string password_hash, hash_new_password(password));
    return run_in_transaction(db, [&]() -> Result<void> {
      TRY(require_still_valid(db, proof, bad_password));
      return change_own_password(db, user, password_hash, now);
    });
  });
}

}  // namespace vendalune
