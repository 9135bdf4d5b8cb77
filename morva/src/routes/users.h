// The owner's management of the accounts.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_users(RequestContext& context);
Result<Response> handle_user_update(RequestContext& context);
Result<Response> handle_user_password(RequestContext& context);
Result<Response> handle_user_active(RequestContext& context);

Result<Response> handle_staff_page(RequestContext& context);

}  // namespace vendalune
