// Failures are values. A function that can fail returns a Result, and TRY hands a failure on to the caller.
#pragma once

#include <tl/expected.hpp>

#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"

namespace vendalune {

enum class HttpStatus {
  /// Never sent as a reply: a request that arrived as a head alone may send its body.
  Continue = 100,
  Ok = 200,
  Created = 201,
  Accepted = 202,
  Found = 302,
  BadRequest = 400,
  Unauthorized = 401,
  Forbidden = 403,
  NotFound = 404,
  MethodNotAllowed = 405,
  RequestTimeout = 408,
  Conflict = 409,
  PayloadTooLarge = 413,
  UnsupportedMediaType = 415,
  MisdirectedRequest = 421,
  TooManyRequests = 429,
  HeadTooLarge = 431,
  InternalError = 500,
  Unavailable = 503,
};

/// Either a refusal, where a rule says no and the client is told why, or a fault, where something broke and the
/// client learns only "internal".
struct Error {
  HttpStatus status = HttpStatus::InternalError;
  /// What the client gets: {"error": code, ...}.
  JsonObject reply;
  /// What broke, in the words of the system or of SQLite. Never sent to a client.
  std::string text;
};

using Failure = tl::unexpected<Error>;

template <class T>
class [[nodiscard]] Result : public tl::expected<T, Error> {
 public:
  using tl::expected<T, Error>::expected;
};

/// A fault.
Failure fail(std::string text);

/// A refusal; the keys of `details` follow "error" in its reply.
Failure refuse(HttpStatus status, std::string_view code, const JsonObject& details = {});

/// 400 {"error":"invalid","field":field}
Failure invalid_field(std::string_view field);
/// 400 {"error":code}
Failure bad_request(std::string_view code = "bad_request");
/// 403 {"error":"forbidden"}
Failure forbidden();
/// 404 {"error":"not_found"}
Failure not_found();

/// Says which step failed by putting `prefix` before a fault's text.
template <class T>
Result<T> prefix_fault(std::string_view prefix, Result<T> result) {
  if (!result) result.error().text.insert(0, prefix);
  return result;
}

/// The value, or else the given failure: `TRY_ASSIGN(const auto day, or_else(date_to_day(text), invalid_field("to")))`.
template <class T>
Result<T> or_else(std::optional<T> value, Failure failure) {
  if (!value) return failure;
  return std::move(*value);
}

}  // namespace vendalune

/// Returns the failure of a Result from the enclosing function.
#define TRY(...)                                                                                      \
  do {                                                                                                \
    if (auto tried_ = (__VA_ARGS__); !tried_) return ::vendalune::Failure(std::move(tried_.error())); \
  } while (false)

/// The same, and otherwise moves the value into `target`: `TRY_ASSIGN(const Room room, find_room(db, id));`
#define TRY_ASSIGN(target, ...) TRY_ASSIGN_VIA(TRY_JOIN(tried_, __COUNTER__), target, __VA_ARGS__)
#define TRY_ASSIGN_VIA(result, target, ...)                            \
  auto result = (__VA_ARGS__);                                         \
  if (!result) return ::vendalune::Failure(std::move(result.error())); \
  target = std::move(*result)
#define TRY_JOIN(a, b) TRY_JOIN_EXPANDED(a, b)
#define TRY_JOIN_EXPANDED(a, b) a##b
