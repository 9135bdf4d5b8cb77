// The pages around the daily work: getting in, the home page, and each user's own pages.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_setup_page(RequestContext& context);
Result<Response> handle_login_page(RequestContext& context);
Result<Response> handle_reset_owner_page(RequestContext& context);

Result<Response> handle_home_page(RequestContext& context);
Result<Response> handle_connect_page(RequestContext& context);
Result<Response> handle_account_page(RequestContext& context);
Result<Response> handle_look_page(RequestContext& context);

}  // namespace vendalune
