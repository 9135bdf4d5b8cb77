#include "updater/endpoint.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "shell/app_config.h"

namespace vendalune {
namespace {

bool is_port(std::string_view text) {
  const auto port = parse_id(text);
  return port && *port <= 65535;
}

/// A name, an IPv4 address, or an IPv6 address in brackets.
bool is_host(std::string_view host) {
  const bool bracketed = host.starts_with('[') && host.ends_with(']');
  if (bracketed) host = host.substr(1, host.size() - 2);
  const auto fits = [&](char c) { return is_ascii_alphanumeric(c) || c == '.' || c == (bracketed ? ':' : '-'); };
  return !host.empty() && std::ranges::all_of(host, fits);
}

bool is_https_url(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (!url.starts_with(scheme) || has_white_space(url) || has_control_character(url)) return false;
  url.remove_prefix(scheme.size());
  const std::string_view server = url.substr(0, url.find_first_of("/?#"));
  const std::size_t colon = server.rfind(':');
  if (colon == std::string_view::npos || server.ends_with(']')) return is_host(server);
  return is_host(server.substr(0, colon)) && is_port(server.substr(colon + 1));
}

}  // namespace

std::string update_endpoint(const std::optional<std::string>& replacement) {
  return replacement && is_https_url(*replacement) ? *replacement : std::string(UPDATE_ENDPOINT);
}

}  // namespace vendalune
