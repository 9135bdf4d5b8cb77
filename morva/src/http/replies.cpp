/*
 * Builds replies from JSON, HTML, embedded bytes or a path. JSON and HTML bodies are owned by the
 * reply, static ones only viewed, and all of these but a static reply with `Caching::Allowed` are
 * marked no-store.
 */
#include "http/replies.h"

namespace vendalune {
namespace {

Header no_store() {
  return {"cache-control", "no-store"};
}

}  // namespace

Response json_response(HttpStatus status, const Json& value) {
  Response response{status, {{"content-type", "application/json"}, no_store()}, write_json(value)};
  // With status 500, {"error": "internal"} sets the code to "internal"; a 404 with the same body
  // leaves it empty.
  if (status >= HttpStatus::InternalError && value.is_object()) {
    response.error_code = as_text(member(value.get_object(), "error")).value_or("");
  }
  return response;
}

Response error_reply(const Error& error) {
  return json_response(error.status, error.reply);
}

Response html_response(HttpStatus status, const Html& page) {
  return {status, {{"content-type", "text/html; charset=utf-8"}, no_store()}, page.markup()};
}

Response static_response(HttpStatus status, std::string_view content_type, Caching caching, std::string_view bytes) {
  Response response{status, {{"content-type", std::string(content_type)}}, bytes};
  if (caching == Caching::NoStore) response.headers.push_back(no_store());
  return response;
}

Response redirect_to(std::string_view path) {
  return {HttpStatus::Found, {{"location", std::string(path)}, no_store()}};
}

Response append_set_cookie(Response response, std::string cookie) {
  // Appending keeps earlier cookies, each on its own line.
  if (is_plain_header_value(cookie)) response.headers.push_back({"set-cookie", std::move(cookie)});
  return response;
}

}  // namespace vendalune
