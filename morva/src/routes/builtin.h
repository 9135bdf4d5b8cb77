// What is answered from memory. These run on the listener's own thread, so they must never wait for anything.
#pragma once

#include "routes/context.h"

namespace vendalune {

/// Also tells a locked server's reason, as 503.
Result<Response> handle_health(RequestContext& context);

/// A script, style sheet, icon or the web manifest, found by the request's path.
Result<Response> serve_static_asset(RequestContext& context);

}  // namespace vendalune
