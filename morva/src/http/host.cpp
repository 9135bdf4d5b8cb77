/*
 * Decides whether a request is addressed to this server by parsing its Host and Origin headers
 * strictly. Both go through parse_authority, which splits off the port, fills in the default and
 * lowers the case, so that they can be compared field by field. The host must then be localhost or
 * a literal IP address; any other name is refused without being resolved.
 */
#include "http/host.h"

#include <algorithm>

#include "base/text.h"

namespace vendalune {
namespace {

constexpr std::int64_t DEFAULT_HTTP_PORT = 80;

bool is_ipv4(std::string_view text) {
  const auto octets = split(text, '.');
  return octets.size() == 4 && std::ranges::all_of(octets, [](std::string_view octet) {
           const auto value = parse_id(octet);
           // Leading zeros are refused, since some parsers read "010" as octal 8 and others as 10.
           return value && *value <= 255 && octet.size() <= 3 && (octet.size() == 1 || octet.front() != '0');
         });
}

bool is_hex_group(std::string_view group) {
  return !group.empty() && group.size() <= 4 && std::ranges::all_of(group, [](char c) {
    return is_ascii_digit(c) || (ascii_lower(c) >= 'a' && ascii_lower(c) <= 'f');
  });
}

/// Eight groups of hex digits, of which a run may be written "::", and the last two may be written as IPv4.
bool is_ipv6(std::string_view text) {
  const std::size_t gap = text.find("::");
  // Searching from one character further on also finds an overlapping second gap, so ":::" is
  // refused.
  if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos) return false;
  const auto groups_of = [](std::string_view part, bool may_end_in_ipv4, std::size_t& count) {
    if (part.empty()) return true;
    const auto groups = split(part, ':');
    for (std::size_t index = 0; index < groups.size(); ++index) {
      if (may_end_in_ipv4 && index + 1 == groups.size() && is_ipv4(groups[index])) {
        count += 2;
      } else if (is_hex_group(groups[index])) {
        count += 1;
      } else {
        return false;
      }
    }
    return true;
  };

  std::size_t count = 0;
  if (gap == std::string_view::npos) return groups_of(text, true, count) && count == 8;
  const std::string_view before = text.substr(0, gap);
  const std::string_view after = text.substr(gap + 2);
  // The gap must stand for at least one group: "::1" counts 1 and passes, while "1:2:3:4:5:6:7::8"
  // counts 8 and does not. IPv4 is allowed only after the gap, where it can be the end of the
  // address.
  return groups_of(before, false, count) && groups_of(after, true, count) && count < 8;
}

struct Authority {
  /// In lower case; an IPv6 address keeps its brackets.
  std::string host;
  std::int64_t port;
};

/// "host", "host:port", "[v6]" or "[v6]:port", and only those.
std::optional<Authority> parse_authority(std::string_view text, std::int64_t default_port) {
  std::string_view host = text;
  std::optional<std::string_view> port;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(0, close + 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return std::nullopt;
      port = rest.substr(1);
    }
  } else if (const auto [name, after] = cut(text, ':'); after) {
    host = name;
    port = after;
  }

  std::int64_t number = default_port;
  if (port) {
    const auto parsed = port->size() <= 5 ? parse_id(*port) : std::nullopt;
    if (!parsed || *parsed > 65535) return std::nullopt;
    number = *parsed;
  }
  return Authority{ascii_lower(host), number};
}

bool is_own_name(std::string_view host) {
  if (host.starts_with('[')) return host.ends_with(']') && is_ipv6(host.substr(1, host.size() - 2));
  return host == "localhost" || is_ipv4(host);
}

/// "http://host:port" as a browser sends it. We speak plain HTTP, so "null", "https://..." and any path give nothing.
std::optional<Authority> parse_origin(std::string_view origin) {
  constexpr std::string_view scheme = "http://";
  if (!origin.starts_with(scheme)) return std::nullopt;
  return parse_authority(origin.substr(scheme.size()), DEFAULT_HTTP_PORT);
}

}  // namespace

bool is_own_host(std::string_view host) {
  const auto authority = parse_authority(host, DEFAULT_HTTP_PORT);
  return authority && is_own_name(authority->host);
}

bool is_addressed_to_us(const Headers& headers) {
  std::optional<Authority> host;
  std::vector<std::string_view> origins;
  for (const auto& [name, value] : headers) {
    if (name == "host") {
      // A second Host header is refused even if it equals the first, so there is never a choice of
      // which one counts.
      if (host) return false;
      host = parse_authority(value, DEFAULT_HTTP_PORT);
      if (!host || !is_own_name(host->host)) return false;
    } else if (name == "origin") {
      origins.push_back(value);
    }
  }
  // Without an Origin header this holds for the empty list; with several, each must match. A
  // request without Host fails.
  return host && std::ranges::all_of(origins, [&](std::string_view text) {
           const auto origin = parse_origin(text);
           return origin && origin->host == host->host && origin->port == host->port;
         });
}

}  // namespace vendalune
