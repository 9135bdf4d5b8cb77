#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vendalune {

struct SocketAddress {
  /// In its usual text form. The listener reports an IPv4-mapped IPv6 address as the IPv4 address.
  std::string ip;
  std::uint16_t port = 0;
};

/// "192.168.1.20:52780" or "[::1]:52780"
std::string address_text(const SocketAddress& address);
/// The reverse. Whether the IP address is a real one shows when it is bound.
std::optional<SocketAddress> parse_socket_address(std::string_view text);

/// Whether a peer is this PC itself.
bool is_loopback_addr(std::string_view ip);

/// In 10/8, 172.16/12 or 192.168/16.
bool is_private_ipv4(std::string_view ip);

}  // namespace vendalune
