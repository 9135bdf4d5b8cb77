/*
 * Splits a request's target into path and query, and parses its body as a JSON object.
 * `set_target` may rewrite the Host header, so the headers must be filled in first, with
 * lower-case names.
 */
#include "http/request.h"

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {

namespace {

/// The length of the scheme that begins an absolute target, "http://" or "https://" in any case, or 0. We speak
/// plain HTTP, but a foreign host must be judged in either form.
std::size_t scheme_length(std::string_view target) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (ascii_lower(target.substr(0, scheme.size())) == scheme) return scheme.size();
  }
  return 0;
}

}  // namespace

void set_target(Request& request, std::string_view target) {
  if (const std::size_t scheme = scheme_length(target); scheme > 0) {
    target.remove_prefix(scheme);
    const std::size_t end = std::min(target.find_first_of("/?"), target.size());
    const std::string authority(target.substr(0, end));
    target.remove_prefix(end);
    bool replaced = false;
    for (Header& header : request.headers) {
      if (header.name != "host") continue;
      header.value = authority;
      replaced = true;
    }
    if (!replaced) request.headers.push_back({"host", authority});
  }
  const auto [path, query] = cut(target, '?');
  request.path = path.empty() ? "/" : std::string(path);
  request.query = std::string(query.value_or(""));
}

Result<JsonObject> read_json_body(const Request& request, const BodyLimits& limits) {
  const std::string_view content_type = find_header(request.headers, "content-type").value_or("");
  if (ascii_lower(trim(cut(content_type, ';').before)) != "application/json") {
    return refuse(HttpStatus::UnsupportedMediaType, "unsupported_media_type");
  }
  // Must come before the check of the body: one that has not been read yet is missing too, and
  // would get 413 instead of being asked for.
  if (!request.is_whole) return refuse(HttpStatus::Continue, "continue");
  if (!request.body || request.body->size() > limits.size) {
    return refuse(HttpStatus::PayloadTooLarge, "payload_too_large");
  }
  auto value = parse_json(*request.body);
  if (!value || !value->is_object()) return bad_request("bad_json");
  return std::move(value->get_object());
}

}  // namespace vendalune
