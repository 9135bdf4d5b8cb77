// Every answer is built here, so no handler sets a content type or a caching header by itself.
#pragma once

#include <string>
#include <variant>

#include "base/html.h"
#include "base/result.h"
#include "http/headers.h"

namespace vendalune {

struct Response {
  HttpStatus status = HttpStatus::Ok;
  Headers headers;
  /// A view refers to an embedded asset.
  std::variant<std::string, std::string_view> body;
  /// The "error" of a 5xx JSON reply, for the memory of recent errors. It is not sent.
  std::string error_code;

  std::string_view content() const {
    return std::visit([](const auto& bytes) { return std::string_view(bytes); }, body);
  }
};

Response json_response(HttpStatus status, const Json& value);

/// A refusal's own reply, or 500 "internal" for a fault.
Response error_reply(const Error& error);

Response html_response(HttpStatus status, const Html& page);

enum class Caching { Allowed, NoStore };

/// Does not copy `bytes`, which must live as long as the program.
Response static_response(HttpStatus status, std::string_view content_type, Caching caching, std::string_view bytes);

Response redirect_to(std::string_view path);

/// Adds one more Set-Cookie header, unless the text could not stand in one.
Response append_set_cookie(Response response, std::string cookie);

}  // namespace vendalune
