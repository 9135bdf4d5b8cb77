// What a name, a login and a password may be, wherever one is typed. Lengths count characters.
#pragma once

#include "accounts/role.h"
#include "base/result.h"

namespace vendalune {

inline constexpr std::size_t MAX_NAME_LENGTH = 100;

/// The trimmed text, if it has 1 to `most` characters and none of them is a control character.
std::optional<std::string> check_text(std::string_view text, std::size_t most);

/// The stored form of a login: trimmed and in lower case.
std::optional<std::string> normalize_login(std::string_view text);

/// A password is never trimmed, and may hold anything.
bool password_length_ok(std::string_view password);

// The same rules with their refusals.
Result<std::string> require_name(std::string_view text);
Result<std::string> require_login(std::string_view text);
Result<Role> require_role_name(std::string_view text);
/// Gives the hash to store. That is slow, so call it before the transaction begins.
Result<std::string> hash_new_password(std::string_view password);

}  // namespace vendalune
