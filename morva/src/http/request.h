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
  /// Nothing when it was longer than the route's limit, or broke off.
  std::optional<std::string> body;
  /// False while only the head has been read. Asking for the body then stops the handler with 100 Continue, and
  /// the handler runs again from the top once the body is in: so its gate is judged before any byte of the body is
  /// taken in, and a refusal costs us nothing of it.
  bool is_whole = true;
  /// The IP address at the other end of the connection. No header has a say in it.
  std::string peer;
};

/// Sets the path and the query of a target in origin form, "/path?query", or in absolute form,
/// "http://host:port/path?query" or "https://...". The host of the absolute form takes the place of every Host line, or
/// stands as the one, since RFC 9112 has it replace them: so the host that is judged is the host that is used.
void set_target(Request& request, std::string_view target);

struct BodyLimits {
  /// The longest body that is accepted. A longer one is never kept, and gets 413 like one that breaks off.
  std::size_t size;
  /// Whether it is read before anybody has signed in. Such bodies have a room and a deadline of their own.
  bool before_sign_in = false;
};

inline constexpr BodyLimits ORDINARY_BODY{.size = 64 << 10};
/// The routes that keep the property's data: its settings, rooms, bookings and stays. A group's booking carries a line
/// for each of its beds.
inline constexpr BodyLimits DATA_BODY{.size = 1 << 20};
/// Sign-in, first-run setup, the language, the owner's reset: a few short fields, even escaped.
inline constexpr BodyLimits BODY_BEFORE_SIGN_IN{.size = 8 << 10, .before_sign_in = true};
/// A bug report may carry a picture of up to 1 MiB, as Base64 text, beside four texts.
inline constexpr BodyLimits REPORT_BODY{.size = 4 << 20};

/// The body as one JSON object, or else 415, 413 or 400 "bad_json", judged in that order. For a request that is
/// not yet whole, after the content type: a refusal with the status Continue, which asks the listener for the body.
Result<JsonObject> read_json_body(const Request& request, const BodyLimits& limits = ORDINARY_BODY);

}  // namespace vendalune
