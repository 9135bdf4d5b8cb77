// Getting in and out: setup, login, logout, the language, and one's own or a forgotten password.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_setup(RequestContext& context);
Result<Response> handle_login(RequestContext& context);
Result<Response> handle_logout(RequestContext& context);
Result<Response> handle_me(RequestContext& context);
Result<Response> handle_set_lang(RequestContext& context);
Result<Response> handle_own_password(RequestContext& context);
Result<Response> handle_reset_owner(RequestContext& context);

/// Setup and the owner's reset need no login, so they are only for whoever sits at the PC.
Result<void> require_this_pc(const RequestContext& context);

}  // namespace vendalune
