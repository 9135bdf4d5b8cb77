/*
 * Builds the failures that Results carry. Faults keep their text apart from the reply, while the
 * named refusals go through refuse, which puts "error" into the reply before the details.
 */
#include "base/result.h"

namespace vendalune {

Failure fail(std::string text) {
  // The status stays at its default, InternalError.
  return Failure(Error{.reply = {{"error", "internal"}}, .text = std::move(text)});
}

Failure refuse(HttpStatus status, std::string_view code, const JsonObject& details) {
  JsonObject reply{{"error", code}};
  reply.insert(details.begin(), details.end());
  return Failure(Error{.status = status, .reply = std::move(reply)});
}

Failure invalid_field(std::string_view field) {
  return refuse(HttpStatus::BadRequest, "invalid", {{"field", field}});
}

Failure bad_request(std::string_view code) {
  return refuse(HttpStatus::BadRequest, code);
}

Failure forbidden() {
  return refuse(HttpStatus::Forbidden, "forbidden");
}

Failure not_found() {
  return refuse(HttpStatus::NotFound, "not_found");
}

}  // namespace vendalune
