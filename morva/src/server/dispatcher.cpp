#include "server/dispatcher.h"

#include "http/host.h"
#include "pages/visitor_pages.h"
#include "routes/builtin.h"

namespace vendalune {
namespace {

// The slash in the prefix matters: "/api/users" counts, "/apiary" does not.
bool is_api_path(std::string_view path) {
  return path == "/api" || path.starts_with("/api/");
}

// Chosen only while a lock is set; without one, value() would throw.
Result<Response> answer_locked(RequestContext& context) {
  const UpgradeLock& lock = context.state.upgrade_lock.value();
  if (is_api_path(context.request.path)) {
    return refuse(HttpStatus::Unavailable, "locked", {{"reason", name_of(lock.reason)}});
  }
  return html_response(HttpStatus::Unavailable, render_lock_page(context.lang, lock));
}

Result<Response> answer_not_found(RequestContext& context) {
  if (is_api_path(context.request.path)) return not_found();
  return html_response(HttpStatus::NotFound, render_not_found_page(context.lang));
}

Result<Response> answer_wrong_method(RequestContext& context) {
  if (is_api_path(context.request.path)) return refuse(HttpStatus::MethodNotAllowed, "method_not_allowed");
  return static_response(HttpStatus::MethodNotAllowed, "text/plain; charset=utf-8", Caching::NoStore,
                         "method not allowed");
}

Result<Response> answer_misdirected(RequestContext&) {
  return static_response(HttpStatus::MisdirectedRequest, "text/plain; charset=utf-8", Caching::NoStore,
                         "This server answers only to its IP address or to localhost.");
}

Result<Response> answer_unguarded(RequestContext&) {
  return refuse(HttpStatus::Forbidden, "csrf");
}

/// The route's handler, or whatever answers in its place.
Handler choose_handler(const AppState& state, const Request& request, const Route& route) {
  // Comes first, so a request under another host name gets the same answer whether or not the path
  // exists or the server is locked.
  if (!is_addressed_to_us(request.headers)) return answer_misdirected;
  // Null for an unknown path. Null is neither the asset nor the health handler, so under the lock
  // an unknown path gets the lock answer, not a 404.
  const Handler own = route.row ? route.row->handler : nullptr;
  // The lock page needs the assets to look right.
  if (state.upgrade_lock && own != serve_static_asset) return own == handle_health ? own : answer_locked;
  if (!own) return answer_not_found;
  // The row can be read here, because a handler that is not null came from it.
  if (!route.row->methods.contains(request.method)) return answer_wrong_method;
  // Another site cannot make a browser send a header of our own, so only our pages can change anything.
  if (request.method != Method::Get && find_header(request.headers, "x-vd") != "1") return answer_unguarded;
  return own;
}

}  // namespace

bool needs_blocking_pool(const AppState& state, const Request& request, const Route& route) {
  const Handler handler = choose_handler(state, request, route);
  return route.row && handler == route.row->handler && handler != serve_static_asset && handler != handle_health;
}

Response dispatch_request(RequestContext& context, const Route& route) {
  try {
    auto answer = choose_handler(context.state, context.request, route)(context);
    return answer ? std::move(*answer) : error_reply(answer.error());
  } catch (const std::exception& exception) {
    return error_reply(fail(exception.what()).value());
  }
}

}  // namespace vendalune
