/*
 * Turns the session user, or the lack of one, into passage or refusal: a failure for JSON routes,
 * a redirect for pages.
 */
#include "routes/gates.h"

#include <algorithm>

#include "base/text.h"
#include "settings/store.h"

namespace vendalune {

Result<SessionUser> require_role(RequestContext& context, Audience audience) {
  TRY_ASSIGN(auto user, context.session_user());
  if (!user) return refuse(HttpStatus::Unauthorized, "login");
  if (!admits(audience, user->role)) return forbidden();
  return std::move(*user);
}

Result<Response> serve_page(RequestContext& context, PageAccess access,
                            const std::function<Result<Response>(Db&, const PageContext&)>& answer) {
  return run_db_task(context, [&](Db& db) -> Result<Response> {
    TRY_ASSIGN(const auto user, context.session_user());
    if (!user) {
      TRY_ASSIGN(const bool set_up, db_has_users(db));
      return redirect_to(set_up ? "/login" : "/setup");
    }
    // `elsewhere` must admit the role that is turned away, or the browser would be redirected in a
    // circle; the default "/" does, being open to every role.
    if (!admits(access.audience, user->role)) return redirect_to(access.elsewhere);

    TRY_ASSIGN(std::string name, property_name(db));
    return answer(db, {.lang = context.lang, .property_name = std::move(name), .user = *user});
  });
}

// Whole pieces are compared, so "a=2&saved=1" counts and "saved=10" does not.
bool has_saved_flag(const Request& request) {
  return std::ranges::count(split(request.query, '&'), "saved=1") > 0;
}

}  // namespace vendalune
