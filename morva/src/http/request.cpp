#include "http/request.h"

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {

Result<JsonObject> read_json_body(const Request& request, const BodyLimits& limits) {
  const std::string_view content_type = find_header(request.headers, "content-type").value_or("");
  if (ascii_lower(trim(cut(content_type, ';').before)) != "application/json") {
    return refuse(HttpStatus::UnsupportedMediaType, "unsupported_media_type");
  }
  if (!request.is_whole) return refuse(HttpStatus::Continue, "continue");
  if (!request.body || request.body->size() > limits.size) {
    return refuse(HttpStatus::PayloadTooLarge, "payload_too_large");
  }
  auto value = parse_json(*request.body);
  if (!value || !value->is_object()) return bad_request("bad_json");
  return std::move(value->get_object());
}

}  // namespace vendalune
