/*
 * Tests the form of texts for the rules of the settings table, mostly by splitting them and
 * checking the characters of each part. Apart from the country code, which is looked up among the
 * presets, nothing is compared with a list of real values. An address or number that passes is
 * well formed, but need not exist.
 */
#include "settings/text_forms.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "settings/presets.h"

namespace vendalune {
namespace {

/// Whether every character is of the class or one of `others`.
bool consists_of(std::string_view text, bool (*is_of_class)(char), std::string_view others) {
  // The empty text passes, which is how phone and account numbers may be left blank.
  return std::ranges::all_of(text, [&](char c) { return is_of_class(c) || others.find(c) != std::string_view::npos; });
}

bool valid_host_port(std::string_view text) {
  // In "example.com:8080" the name is "example.com" and the port "8080". The search for a dot
  // comes first because it also rules out an empty name, on which `front` and `back` must not be
  // called.
  const auto [name, port] = cut(text, ':');
  return contains(name, ".") && consists_of(name, is_ascii_alphanumeric, "-.") && is_ascii_alphanumeric(name.front()) &&
         is_ascii_alphanumeric(name.back()) && (!port || is_digits(*port));
}

bool is_address_with(std::string_view scheme, std::string_view text) {
  if (has_white_space(text) || !text.starts_with(scheme)) return false;
  text.remove_prefix(scheme.size());
  // Only the part before the first "/", "?" or "#" is checked as a host; without any of them it is
  // the whole rest.
  return valid_host_port(text.substr(0, text.find_first_of("/?#")));
}

}  // namespace

bool is_country_code(std::string_view text) {
  const auto has_code = [&](const Json& preset) { return preset_text(preset, "code") == text; };
  return text == OTHER_COUNTRY || std::ranges::any_of(country_presets(), has_code);
}

bool is_currency_code(std::string_view text) {
  return text.size() == 3 && std::ranges::all_of(text, is_ascii_upper);
}

bool is_timezone_name(std::string_view text) {
  const auto segments = split(text, '/');
  const auto is_segment = [](std::string_view segment) {
    // `consists_of` accepts an empty segment, so "Europe/" needs the separate test.
    return !segment.empty() && consists_of(segment, is_ascii_alphanumeric, "_+-");
  };
  return text == "UTC" || ((segments.size() == 2 || segments.size() == 3) && std::ranges::all_of(segments, is_segment));
}

bool is_phone_number(std::string_view text) {
  return consists_of(text, is_ascii_digit, " ()+-");
}

bool is_account_number(std::string_view text) {
  return consists_of(text, is_ascii_digit, " -");
}

bool is_email_address(std::string_view text) {
  if (text.empty()) return true;
  const auto sides = split(text, '@');
  if (has_white_space(text) || sides.size() != 2 || sides.front().empty()) return false;
  const auto labels = split(sides.back(), '.');
  return labels.size() > 1 && std::ranges::count(labels, "") == 0;
}

bool is_web_address(std::string_view text) {
  return is_secure_web_address(text) || is_address_with("http://", text);
}

bool is_secure_web_address(std::string_view text) {
  return text.empty() || is_address_with("https://", text);
}

}  // namespace vendalune
