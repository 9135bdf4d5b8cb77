// The owner's side of an update. Fetching and installing it is the desktop program's work.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_update_status(RequestContext& context);
Result<Response> handle_update_install(RequestContext& context);

}  // namespace vendalune
