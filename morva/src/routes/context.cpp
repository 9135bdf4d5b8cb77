/*
 * Holds what one request needs while it is handled: its language, a database connection opened on
 * first use, and a session due for renewal. `session_user` notes such a session, and
 * `renew_due_session` acts on it later.
 */
#include "routes/context.h"

#include "http/address.h"
#include "routes/cookies.h"
#include "routes/served_file.h"

namespace vendalune {

RequestContext::RequestContext(AppState& app, const Request& incoming, PathArgument path_argument)
    : state(app),
      request(incoming),
      argument(path_argument),
      lang(pick_language(read_cookie(request.headers, LANGUAGE_COOKIE).value_or(""),
                         find_header(request.headers, "accept-language").value_or(""))) {}

// The pointer leads into this context and must not outlive it. A failed opening stores no
// connection, so the next call tries again.
Result<Db*> RequestContext::connection() {
  if (!db_) {
    TRY_ASSIGN(db_, open_served_db(state));
  }
  return &*db_;
}

Result<std::optional<SessionUser>> RequestContext::session_user() {
  // Comes before the look at the cookie, so a database that cannot be opened is reported as an
  // error even to a visitor without a session.
  TRY_ASSIGN(Db * db, connection());
  const auto token = read_cookie(request.headers, SESSION_COOKIE);
  if (!token) return std::nullopt;
  TRY_ASSIGN(auto user, lookup_session(*db, *token, now_unix()));
  if (user && user->renewal_due) due_session_ = user;
  return user;
}

std::optional<std::string_view> RequestContext::renew_due_session() {
  if (!due_session_) return std::nullopt;
  const auto db = connection();
  // A failed renewal is not an error for the request: it just yields no token.
  if (!db || !renew_session(**db, *due_session_, now_unix())) return std::nullopt;
  return read_cookie(request.headers, SESSION_COOKIE);
}

bool RequestContext::has_written() const {
  // Without a connection nothing can have been written, and the question does not open one.
  return db_ && db_total_changes(*db_) > 0;
}

bool RequestContext::is_from_this_pc() const {
  return is_loopback_addr(request.peer);
}

Result<Response> ok_reply(Result<void> result) {
  TRY(std::move(result));
  return json_response(HttpStatus::Ok, JsonObject{{"ok", true}});
}

}  // namespace vendalune
