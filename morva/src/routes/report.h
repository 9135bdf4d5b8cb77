// Bug reports. Every signed-in user may write one.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_report_prepare(RequestContext& context);
Result<Response> handle_report_save(RequestContext& context);

Result<Response> handle_report_page(RequestContext& context);

}  // namespace vendalune
