/*
 * Lets an owner set a new password with a short-lived code from a file in the data folder. Issuing
 * stores the code's hash and expiry in the database and then writes the code itself to the file.
 * Redeeming compares the typed code with that hash, finds the owner, hashes the new password, and
 * changes the account and deletes the stored hash in one transaction, so a code works once.
 */
#include "accounts/reset.h"

#include <fmt/core.h>

#include <mutex>

#include "accounts/field_rules.h"
#include "accounts/sessions.h"
#include "accounts/throttle.h"
#include "base/crypto.h"
#include "base/text.h"
#include "base/unicode.h"
#include "db/meta.h"
#include "db/transaction.h"
#include "settings/audit.h"

namespace vendalune {
namespace {

// In seconds, so 15 minutes: a code made at 1000 is refused from 1900 on.
constexpr UnixTime CODE_LIFETIME = 900;
// A single key for every reset attempt, whichever login is typed, so changing the login does not
// start a fresh count.
constexpr const char* THROTTLE_KEY = "reset:local";

/// The file must hold the code whose hash was stored last.
std::mutex one_code_at_a_time;

Path code_file(const Path& data_dir) {
  return data_dir / "reset-code.txt";
}

std::string make_code() {
  // 32 characters, without those that are mistaken for each other.
  constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string code = random_bytes(8);
  // The mask keeps the low five bits, an index from 0 to 31 that always falls inside the alphabet.
  // As 256 is a multiple of 32, each character is equally likely: a byte of 255 gives index 31,
  // which is '9'. Eight of them carry 40 random bits.
  for (char& c : code) c = alphabet[c & 31];
  return code;
}

Result<void> store_reset_code(Db& db, std::string_view code, UnixTime expiry) {
  // One transaction, so a new hash is never paired with the expiry of an older code.
  return run_in_transaction(db, [&]() -> Result<void> {
    TRY(store_meta_value(db, "reset_code_hash", token_hash(code)));
    return store_meta_value(db, "reset_code_exp", std::to_string(expiry));
  });
}

Result<void> require_current_code(Db& db, std::string_view code, UnixTime now) {
  TRY_ASSIGN(const auto hash, meta_value(db, "reset_code_hash"));
  TRY_ASSIGN(const auto expiry_text, meta_value(db, "reset_code_exp"));
  const auto expiry = parse_i64(expiry_text.value_or(""));
  // A code that was never issued, is already spent, has run out or is wrong gets the same refusal.
  // Without a stored row, the expiry does not parse.
  if (!expiry || now >= *expiry || hash != token_hash(code)) return refuse(HttpStatus::Unauthorized, "bad_code");
  return {};
}

/// A stopped owner counts too: the reset is their way back in.
Result<UserId> find_owner(Db& db, std::string_view login) {
  TRY_ASSIGN(const auto row,
             db_first_row(db, "SELECT id FROM users WHERE login = ? AND role = 'owner'", {normalize_login(login)}));
  if (!row) return bad_request("not_owner");
  return row->integer(0);
}

Result<void> reset_owner_local(Db& db, UserId id, std::string_view password_hash, UnixTime now) {
  return run_in_transaction(db, [&]() -> Result<void> {
    TRY(replace_password(db, id, password_hash, ""));
    TRY(store_user_active(db, id, true));
    // Deleted together with the password change: if a later step fails, the rollback brings the
    // code back and it can be used again.
    TRY(db_execute(db, "DELETE FROM meta WHERE name IN ('reset_code_hash','reset_code_exp')"));
    TRY(clear_failures(db, THROTTLE_KEY));
    // No user is signed in here, so the entry has no actor, and "local" tells it from a change
    // made by an owner.
    return audit_log(db, now, std::nullopt, "user.password", {{"id", id}, {"reset", "local"}});
  });
}

}  // namespace

Result<Path> issue_reset_code(Db& db, const Path& data_dir) {
  // Held over both the store and the file write. Otherwise two calls could interleave and leave
  // one code in the file and the hash of the other in the database.
  const std::scoped_lock lock(one_code_at_a_time);
  const std::string code = make_code();
  const UnixTime expiry = now_unix() + CODE_LIFETIME;
  // The hash goes first, so if the file cannot be written, the earlier code is void already and
  // the caller gets the error.
  TRY(store_reset_code(db, code, expiry));
  TRY(write_private_file(code_file(data_dir), fmt::format("{}\nVendalune owner password reset code. Valid until {}.\n",
                                                          code, format_utc_time(expiry))));
  return code_file(data_dir);
}

Result<void> reset_owner_with_code(Db& db, const Path& data_dir, const JsonObject& body) {
  const auto field = [&](std::string_view key) { return as_text(member(body, key)).value_or(""); };
  return run_throttled(db, {THROTTLE_KEY}, [&](UnixTime now) -> Result<void> {
    // The alphabet has capitals only, so " abcd2345 " is accepted for ABCD2345. The code is
    // checked before the login, so nobody without it learns which logins are owners.
    TRY(require_current_code(db, to_upper(trim(field("code"))), now));
    TRY_ASSIGN(const UserId owner, find_owner(db, field("login")));
    TRY_ASSIGN(const std::string password_hash, hash_new_password(field("password")));
    TRY(reset_owner_local(db, owner, password_hash, now));
    // The code in it is spent, so a file that cannot be removed does no harm.
    std::ignore = remove_file(code_file(data_dir));
    return {};
  });
}

}  // namespace vendalune
