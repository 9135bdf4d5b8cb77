#pragma once

#include "routes/context.h"

namespace vendalune {

/// Whether the caller may wait, for the database or for a settings save in progress.
enum class Patience { Wait, None };

/// Answers any request. Around the dispatcher it remembers failures, renews the session cookie and sets the security
/// headers. It keeps no log. Without patience, a reply finished while a settings save runs is Continue instead: it
/// is to be asked again where waiting is allowed, so that it gets the policy that the save leaves.
Response request_middleware(AppState& state, const Request& request, Patience patience);

/// Sets the security headers that every reply carries. Without patience, while a settings save runs, the policy is
/// the one without any outside origin: for the listener's own refusals, which have nothing to show.
Response with_security_headers(const AppState& state, Response response, Patience patience = Patience::Wait);

/// The path with everything but short words masked, fit to leave the PC in a bug report: "/api/users/:id/password".
std::string route_label(std::string_view path);

}  // namespace vendalune
