// The forms that the texts of some settings must have.
#pragma once

#include <string_view>

namespace vendalune {

/// The code of a preset, or that for "other".
bool is_country_code(std::string_view text);
/// Three capitals.
bool is_currency_code(std::string_view text);
/// "UTC", "Europe/Berlin" or "America/Argentina/Salta". Only the form counts: no list of zones is consulted.
bool is_timezone_name(std::string_view text);

// The following also accept the empty text.

bool is_phone_number(std::string_view text);
bool is_account_number(std::string_view text);
bool is_email_address(std::string_view text);
/// "http://" or "https://", a host name with a dot, perhaps a port, and then anything without white space.
bool is_web_address(std::string_view text);
/// The same with "https://" only.
bool is_secure_web_address(std::string_view text);

}  // namespace vendalune
