/*
 * Reduces a report address to its lower-case scheme, host and optional port, or to nothing if any
 * of these has an unexpected character.
 */
#include "report/origin.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {

std::optional<std::string> report_origin(std::string_view report_url) {
  constexpr std::string_view scheme = "https://";
  const std::string url = ascii_lower(trim(report_url));
  if (url.size() > 200 || has_white_space(url) || !url.starts_with(scheme)) return std::nullopt;

  // The search starts behind the scheme, whose own slashes would otherwise end the origin at
  // "https:".
  std::string origin = url.substr(0, url.find_first_of("/?#", scheme.size()));
  const auto [host, port] = cut(std::string_view(origin).substr(scheme.size()), ':');
  const auto fits_host = [](char c) { return is_ascii_alphanumeric(c) || c == '.' || c == '-'; };
  if (host.empty() || !std::ranges::all_of(host, fits_host) || (port && !is_digits(*port))) return std::nullopt;
  return origin;
}

}  // namespace vendalune
