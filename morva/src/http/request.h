#pragma once

#include <string>

#include "base/result.h"
#include "http/headers.h"

namespace vendalune {

enum class Method { Get, Post, Put, Delete, Other };

struct Request {
  Method method = Method::Get;
  /// As sent: neither decoded nor normalised.
  std::string path;
  /// What follows "?", not decoded.
  std::string query;
  Headers headers;
  /// Nothing when it was longer than the route's read limit, or broke off.
  std::optional<std::string> body;
  /// The IP address at the other end of the connection. No header has a say in it.
  std::string peer;
};

struct BodyLimits {
  /// The longest body that is accepted.
  std::size_t size;
  /// The most that the listener takes in.
  std::size_t read;
};

inline constexpr BodyLimits ORDINARY_BODY{.size = 64 << 10, .read = 1 << 20};
/// A bug report may carry a picture.
inline constexpr BodyLimits REPORT_BODY{.size = 2 << 20, .read = 4 << 20};

/// The body as one JSON object, or else 415, 413 or 400 "bad_json", judged in that order.
Result<JsonObject> read_json_body(const Request& request, const BodyLimits& limits = ORDINARY_BODY);

}  // namespace vendalune
