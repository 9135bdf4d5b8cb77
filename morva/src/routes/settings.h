// The property's settings, which everyone may read and the owner changes, and the owner's audit trail.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_settings(RequestContext& context);
Result<Response> handle_country_presets(RequestContext& context);
Result<Response> handle_audit(RequestContext& context);

Result<Response> handle_settings_page(RequestContext& context);

}  // namespace vendalune
