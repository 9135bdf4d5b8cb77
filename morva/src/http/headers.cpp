/*
 * Looks up headers and cookies, skipping values that are not plain; results are views into the
 * given headers and live no longer than they do.
 */
#include "http/headers.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {

bool is_plain_header_value(std::string_view value) {
  return std::ranges::all_of(value, [](char c) { return is_printable_ascii(c) || c == '\t'; });
}

std::optional<std::string_view> find_header(const Headers& headers, std::string_view name) {
  // Names are compared exactly, so ask in lower case. Only the first match is considered, even if
  // a later one is plain.
  const auto header = std::ranges::find(headers, name, &Header::name);
  if (header == headers.end() || !is_plain_header_value(header->value)) return std::nullopt;
  return header->value;
}

std::optional<std::string_view> read_cookie(const Headers& headers, std::string_view name) {
  for (const Header& header : headers) {
    if (header.name != "cookie" || !is_plain_header_value(header.value)) continue;
    for (const std::string_view cookie : split(header.value, ';')) {
      const auto [key, rest] = cut(cookie, '=');
      const std::string_view value = trim(rest.value_or(""));
      // An empty value does not end the search; a later cookie of that name may still answer.
      if (trim(key) == name && !value.empty()) return value;
    }
  }
  return std::nullopt;
}

}  // namespace vendalune
