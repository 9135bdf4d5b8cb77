// What the program says about itself: its release notes, and who ships it.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_whats_new(RequestContext& context);
Result<Response> handle_whats_new_seen(RequestContext& context);
Result<Response> handle_about(RequestContext& context);

}  // namespace vendalune
