/*
 * Checks the names, logins, roles and passwords that people type; the require functions turn a
 * failed check into a bad request whose code tells which field was wrong.
 */
#include "accounts/field_rules.h"

#include "base/crypto.h"
#include "base/fields.h"
#include "base/unicode.h"

namespace vendalune {

std::optional<std::string> check_text(std::string_view text, std::size_t most) {
  return check_text_value(Json(text), 1, most);
}

std::optional<std::string> normalize_login(std::string_view text) {
  const auto login = check_text(text, 64);
  return login ? std::optional(to_lower(*login)) : std::nullopt;
}

bool password_length_ok(std::string_view password) {
  const std::size_t length = character_count(password);
  // Both ends count as good: 10 and 200 characters pass, 9 and 201 do not.
  return length >= 10 && length <= 200;
}

Result<std::string> require_name(std::string_view text) {
  return or_else(check_text(text, MAX_NAME_LENGTH), bad_request("name_invalid"));
}

Result<std::string> require_login(std::string_view text) {
  return or_else(normalize_login(text), bad_request("login_invalid"));
}

Result<Role> require_role_name(std::string_view text) {
  return or_else(parse_enum<Role>(text), bad_request("role_invalid"));
}

Result<std::string> hash_new_password(std::string_view password) {
  // The length is tested first, so a refused password never costs a slow hash.
  if (!password_length_ok(password)) return bad_request("password_length");
  return hash_password(password);
}

}  // namespace vendalune
