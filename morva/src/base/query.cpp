/*
 * Cuts a query into pieces at "&" and each piece at its first "=", then either decodes the names
 * and values or hands them out as written. parse_query cuts before percent_decode runs, so an
 * encoded "%26" stays inside its value instead of starting another parameter.
 */
#include "base/query.h"

#include <charconv>

#include "base/unicode.h"

namespace vendalune {
namespace {

std::optional<char> hex_byte(std::string_view digits) {
  unsigned char byte = 0;
  const char* end = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16).ptr;
  // Both characters must have been read: "4G" stops after one, and a "4" that ends the text has no
  // second.
  return end - digits.data() == 2 ? std::optional(static_cast<char>(byte)) : std::nullopt;
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      decoded += text[at] == '+' ? ' ' : text[at];
      continue;
    }
    const auto byte = hex_byte(text.substr(at + 1, 2));
    if (!byte) return std::nullopt;
    decoded += *byte;
    // Passes the two digits; the loop's own step passes the "%".
    at += 2;
  }
  if (!is_valid_utf8(decoded)) return std::nullopt;
  return decoded;
}

}  // namespace

Result<QueryParams> parse_query(std::string_view query) {
  QueryParams params;
  for (const std::string_view piece : split(query, '&')) {
    if (piece.empty()) continue;
    const auto [raw_name, raw_value] = cut(piece, '=');
    TRY_ASSIGN(const std::string name, or_else(percent_decode(raw_name), invalid_field("q")));
    TRY_ASSIGN(params[name], or_else(percent_decode(raw_value.value_or("")), invalid_field(name)));
  }
  return params;
}

QueryParams split_query(std::string_view query) {
  QueryParams params;
  for (const std::string_view piece : split(query, '&')) {
    const auto [name, value] = cut(piece, '=');
    params[std::string(name)] = value.value_or("");
  }
  return params;
}

std::string_view query_param(std::string_view query, std::string_view name) {
  for (const std::string_view piece : split(query, '&')) {
    // A name without "=" is passed over, so "a&a=2" gives "2" for "a". The result points into
    // `query`.
    if (const auto [key, value] = cut(piece, '='); key == name && value) return *value;
  }
  return {};
}

}  // namespace vendalune
