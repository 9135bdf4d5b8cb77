/*
 * Wraps the dispatcher: it runs the handler, reads the shared connect origin, and only then
 * records a failure, renews the session and adds the headers. The origin is read after the
 * handler, so a settings save is answered with the policy it has just set. A reply of Continue
 * leaves before the later steps, so they are left to the run that really answers.
 */
#include "server/middleware.h"

#include <algorithm>

#include "base/text.h"
#include "routes/cookies.h"
#include "server/dispatcher.h"

namespace vendalune {
namespace {

constexpr std::size_t RECENT_ERRORS_KEPT = 20;
constexpr std::size_t MAX_CODE_LENGTH = 40;
constexpr std::string_view BASE_POLICY =
    "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; frame-ancestors 'none'";

// Digits, capitals and segments of 25 characters or more fail, so ids are masked: "checkin-undo"
// passes, "r12" does not.
bool is_short_word(std::string_view segment) {
  const auto fits = [](char c) { return is_ascii_lower(c) || c == '-' || c == '.' || c == '_'; };
  return segment.size() < 25 && std::ranges::all_of(segment, fits);
}

void record_recent_error(AppState& state, std::string_view path, const Response& response) {
  std::string code = response.error_code;
  // Stripped before the cut below, so the 40 characters that are kept are all printable.
  std::erase_if(code, std::not_fn(is_printable_ascii));
  RecentError error{.at = now_unix(),
                    .route = route_label(path),
                    .status = static_cast<int>(response.status),
                    .code = code.substr(0, MAX_CODE_LENGTH)};
  state.recent_errors.update([&](std::deque<RecentError>& errors) {
    errors.push_front(std::move(error));
    // One entry goes in at a time, so dropping one from the back is enough to keep the newest 20.
    if (errors.size() > RECENT_ERRORS_KEPT) errors.pop_back();
  });
}

// Only the name before the first "=" is compared, so a cookie that clears the session counts as
// well.
bool sets_session_cookie(const Response& response) {
  return std::ranges::any_of(response.headers, [](const Header& header) {
    return header.name == "set-cookie" && cut(header.value, '=').before == SESSION_COOKIE;
  });
}

std::string content_security_policy(const std::optional<std::string>& connect_origin) {
  if (!connect_origin) return std::string(BASE_POLICY);
  // Once connect-src is present, default-src no longer governs connections, so 'self' has to be
  // repeated or the pages could not call their own server.
  return fmt::format("{}; connect-src 'self' {}", BASE_POLICY, *connect_origin);
}

// Appends without looking for headers of the same name, so it must run only once for a reply.
Response add_security_headers(Response response, const std::optional<std::string>& connect_origin) {
  response.headers.push_back({"x-content-type-options", "nosniff"});
  response.headers.push_back({"referrer-policy", "no-referrer"});
  response.headers.push_back({"content-security-policy", content_security_policy(connect_origin)});
  return response;
}

}  // namespace

std::string route_label(std::string_view path) {
  // An unknown path is not quoted at all, so nothing a caller typed into it is kept.
  if (!route_of_path(path).row) return "NotFound";
  std::string label;
  for (const std::string_view segment : split(path, '/')) {
    if (!segment.empty()) label.append("/").append(is_short_word(segment) ? segment : ":id");
  }
  return label.empty() ? "/" : label;
}

Response request_middleware(AppState& state, const Request& request, Patience patience) {
  const Route route = route_of_path(request.path);
  RequestContext context(state, request, route.argument);
  Response response = dispatch_request(context, route);
  // Two layers of optional: the outer is empty when a save holds the origin and the caller will
  // not wait, the inner when no outside origin is set.
  const auto origin = patience == Patience::Wait ? state.connect_origin.load() : state.connect_origin.try_load();
  if (!origin) return {HttpStatus::Continue};

  // The listener sends nothing of a reply that asks for the body: the run with the body renews, and answers.
  if (response.status == HttpStatus::Continue) {
    // Continue means that the handler will run again from its start, with the body, so it may pass
    // only if nothing has been written yet.
    if (!context.has_written()) return response;
    // The handler broke the rule that keeps a write from being made twice, and must be mended.
    response = error_reply(fail("a write before the body was asked for").value());
  }

  // Counts 500 and above, which includes the 503 given under the upgrade lock; refusals such as
  // 403 or 404 are not recorded.
  if (response.status >= HttpStatus::InternalError) record_recent_error(state, request.path, response);
  // Whatever the gate decided. A reply that sets or clears the session cookie itself keeps its own.
  const auto renewed = sets_session_cookie(response) ? std::nullopt : context.renew_due_session();
  if (renewed) response = append_set_cookie(std::move(response), session_cookie(*renewed));
  return add_security_headers(std::move(response), *origin);
}

Response with_security_headers(const AppState& state, Response response, Patience patience) {
  const auto origin = patience == Patience::Wait ? state.connect_origin.load() : state.connect_origin.try_load();
  return add_security_headers(std::move(response), origin.value_or(std::nullopt));
}

}  // namespace vendalune
