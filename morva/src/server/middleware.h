#pragma once

#include "routes/context.h"

namespace vendalune {

/// Answers any request. Around the dispatcher it remembers failures, renews the session cookie and sets the security
/// headers. It keeps no log.
Response request_middleware(AppState& state, const Request& request);

/// Sets the security headers that every reply carries.
Response with_security_headers(const AppState& state, Response response);

/// The path with everything but short words masked, fit to leave the PC in a bug report: "/api/users/:id/password".
std::string route_label(std::string_view path);

}  // namespace vendalune
