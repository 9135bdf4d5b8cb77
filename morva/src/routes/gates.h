// Who may pass. A JSON route refuses with 401 "login" or 403 "forbidden" before it looks at the body; a page
// redirects instead.
#pragma once

#include <functional>

#include "pages/layout.h"
#include "routes/context.h"

namespace vendalune {

Result<SessionUser> require_role(RequestContext& context, Audience audience);

inline Result<SessionUser> require_owner(RequestContext& context) {
  return require_role(context, Audience::Owner);
}
inline Result<SessionUser> require_desk_user(RequestContext& context) {
  return require_role(context, Audience::Desk);
}
inline Result<SessionUser> require_user(RequestContext& context) {
  return require_role(context, Audience::Everyone);
}

struct PageAccess {
  Audience audience = Audience::Everyone;
  /// Where the other roles are sent.
  std::string_view elsewhere = "/";
};

/// The frame of every page for signed-in users: to "/setup" while there is no user, to "/login" without a session,
/// and away for a role that the page is not for. Otherwise `answer` reads what the page needs and renders it.
Result<Response> serve_page(RequestContext& context, PageAccess access,
                            const std::function<Result<Response>(Db&, const PageContext&)>& answer);

inline Response page_response(const Html& page) {
  return html_response(HttpStatus::Ok, page);
}

/// Whether the page was reloaded with "saved=1" after a change.
bool has_saved_flag(const Request& request);

}  // namespace vendalune
