/*
 * Turns a socket address into text and back, and classifies IP addresses by their text alone.
 */
#include "http/address.h"

#include <fmt/core.h>

#include <utility>

#include "base/text.h"

namespace vendalune {

std::string address_text(const SocketAddress& address) {
  if (contains(address.ip, ":")) return fmt::format("[{}]:{}", address.ip, address.port);
  return fmt::format("{}:{}", address.ip, address.port);
}

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
  // The last colon, because an IPv6 address has its own: "[::1]:52780" splits into "[::1]" and
  // 52780.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto port = parse_id(text.substr(colon + 1));
  // Must come before the cast below, which would wrap 65536 to 0.
  if (!port || !std::in_range<std::uint16_t>(*port)) return std::nullopt;

  std::string_view ip = text.substr(0, colon);
  if (ip.starts_with('[') && ip.ends_with(']')) ip = ip.substr(1, ip.size() - 2);
  return SocketAddress{std::string(ip), static_cast<std::uint16_t>(*port)};
}

bool is_loopback_addr(std::string_view ip) {
  return ip.starts_with("127.") || ip == "::1";
}

bool is_private_ipv4(std::string_view ip) {
  const auto octets = split(ip, '.');
  if (octets.size() != 4) return false;
  // A second part that is no number becomes 0, outside both ranges; 172.31 is in, 172.32 is not.
  const std::int64_t second = parse_id(octets[1]).value_or(0);
  return octets[0] == "10" || (octets[0] == "172" && second >= 16 && second <= 31) ||
         (octets[0] == "192" && second == 168);
}

}  // namespace vendalune
