#pragma once

#include "server/route_table.h"

namespace vendalune {

/// Whether `dispatch_request` will get as far as a handler that may wait. Refusals, health and assets never do, so
/// they stay fast while the database is busy or failing.
bool needs_blocking_pool(const AppState& state, const Request& request, const Route& route);

/// Judges the host that the request names, the upgrade lock, the path, the method and the request guard, in that
/// order, and then runs the handler.
/// An exception ends here, as 500 "internal".
Response dispatch_request(RequestContext& context, const Route& route);

}  // namespace vendalune
