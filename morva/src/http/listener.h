// The HTTP/1.1 server. One thread moves the bytes of all connections, so a slow client costs next to nothing; only
// a request that has fully arrived gets a thread of the blocking pool.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "http/address.h"
#include "http/replies.h"
#include "http/request.h"

namespace vendalune {

/// What answers the requests. It is called from many threads at once, and must not throw.
class Service {
 public:
  virtual ~Service() = default;

  /// Judging by its head: how much of the request's body to take in before `respond` runs on the blocking pool.
  /// Nothing means that `respond` needs no body and never waits, and is called on the spot.
  virtual std::optional<std::size_t> read_limit(const Request& head) = 0;

  virtual Response respond(const Request& request) = 0;

  /// The reply to a request that could not be read at all, such as 400 or 431.
  virtual Response refuse(HttpStatus status) { return {status}; }
};

struct ListenerTimeouts {
  /// For a client to send a head, to send a body, or to take a reply.
  std::chrono::milliseconds client = std::chrono::seconds(30);
  /// For the requests in progress when the listener stops. The whole stop takes less than five seconds.
  std::chrono::milliseconds stop = std::chrono::milliseconds(4500);
};

class Listener {
 public:
  /// Connections queue up from now on, and are answered once `serve` is called.
  static Result<std::unique_ptr<Listener>> bind(const SocketAddress& address, ListenerTimeouts timeouts = {});

  /// Stops: idle connections close at once, and requests in progress get their time to finish.
  ~Listener();  // NOLINT(bugprone-exception-escape)

  const SocketAddress& local_address() const { return local_address_; }

  /// Call once. Returns at once.
  void serve(std::shared_ptr<Service> service);

 private:
  class Core;

  Listener(std::shared_ptr<Core> core, SocketAddress local_address);

  /// Shared with the pool's tasks, which may outlast the listener.
  std::shared_ptr<Core> core_;
  SocketAddress local_address_;
  std::thread thread_;
};

/// The IPv4 address of this PC on the route to the outside. Sends nothing.
std::optional<std::string> outgoing_ipv4();

}  // namespace vendalune
