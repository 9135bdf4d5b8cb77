// An HTTP client that behaves like one browser with our pages: it keeps its session and sends the request guard.
#pragma once

#include "http/headers.h"
#include "routes/app_state.h"

namespace vendalune::test {

struct Reply {
  /// 0 when no reply came.
  int status = 0;
  Headers headers;
  std::string body;

  /// Throws unless the body is JSON.
  Json json() const;
  /// Empty when there is none.
  std::string header(std::string_view name) const;
  /// `409 {"error":"taken"}`, or `302 /login` for a redirect: one text to compare.
  std::string summary() const;
};

/// The summary of the reply that refuses one field.
std::string refused_field(std::string_view field);

Reply parse_reply(std::string_view bytes);

class Client {
 public:
  /// `state` is needed only for `from`.
  explicit Client(std::uint16_t port, AppState* state = nullptr) : port_(port), state_(state) {}

  Reply get(std::string_view target) const { return send("GET", target); }
  Reply post(std::string_view target, std::string_view json = "{}") const { return send("POST", target, json); }
  Reply put(std::string_view target, std::string_view json) const { return send("PUT", target, json); }
  Reply remove(std::string_view target) const { return send("DELETE", target); }
  Reply send(std::string_view method, std::string_view target, std::string_view body = "") const;

  /// A copy that sends this header instead of its usual one; an empty value leaves the header out.
  Client with_header(const std::string& name, std::string value) const;
  /// A copy that carries the session which `reply` has set.
  Client with_session_of(const Reply& reply) const;
  /// A copy on another device. No socket on this PC can pose as one, so it hands its requests to the middleware.
  Client from(std::string peer) const;
  /// A copy whose connections come from `address`, anywhere in 127.0.0.0/8: 127.0.0.2 and up are served as phones.
  Client from_loopback(std::string address) const;

 private:
  Reply send_as_peer(std::string_view method, std::string_view target, std::string_view body) const;

  std::uint16_t port_;
  AppState* state_;
  std::string peer_;
  std::string loopback_ = "127.0.0.1";
  Headers headers_{{"x-vd", "1"}, {"content-type", "application/json"}};
};

}  // namespace vendalune::test
