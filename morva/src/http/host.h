// Which names the server answers to. A page of another site can reach 127.0.0.1 or the PC's LAN address through a
// name that it controls and points at us (DNS rebinding); its requests then carry that name, and are refused.
#pragma once

#include "http/headers.h"

namespace vendalune {

/// An IPv4 address in dotted form, an IPv6 address in brackets, or "localhost", each with or without a port.
bool is_own_host(std::string_view host);

/// Whether the request names one of our own hosts, and an Origin, if it sends one, on the same host and port.
bool is_addressed_to_us(const Headers& headers);

}  // namespace vendalune
