// The HTTP/1.1 server. One thread moves the bytes of all connections, so a slow client costs next to nothing; only
// a request whose head has arrived gets a thread of the blocking pool, and never while it waits for a client.
//
// A request's way: the head is read; the service answers it at once, or else on the pool; a head whose handler asks
// for its body (100 Continue) gets its body read, within the room that all bodies share and the service's limit,
// and is answered once more with it. So a refusal is sent before the body, and the body is never kept.
//
// Whatever a crowd of peers does, the PC itself (127.0.0.1 or ::1) keeps a part of every bound for its own: of the
// connections, of the bytes that unfinished heads hold, and of the room for bodies. Bodies that are read before
// anybody has signed in have a small room and a short time of their own.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "http/address.h"
#include "http/replies.h"
#include "http/request.h"
#include "http/shares.h"
#include "http/work_queue.h"

namespace vendalune {

/// What answers the requests. It is called from many threads at once, and must not throw.
class Service {
 public:
  virtual ~Service() = default;

  /// On the listener's thread, and so never waiting: the answer, if it needs nothing that may take time. Otherwise
  /// a reply with the status Continue, and `respond` is called on the blocking pool.
  virtual Response answer_at_once(const Request& head) = 0;

  /// On the blocking pool: the answer; or, for a request that is not yet whole, a reply with the status Continue to
  /// ask for its body, and `respond` is called once more when it has come.
  virtual Response respond(const Request& request) = 0;

  /// On the listener's thread, for a head that `answer_at_once` leaves to the pool: who asks, which decides when
  /// its work is served. It must not read the database, nor take a cookie's word for it.
  virtual Asker asker_of(const Request& head) {
    return side_of_peer(head.peer) == Side::ThisPc ? Asker::ThisPc : Asker::Anonymous;
  }

  /// On the listener's thread, for a connection that has just come: whether its address holds a live session, so
  /// that its phone keeps room for the few connections that a browser opens. It must not read the database.
  virtual bool holds_live_session(const std::string&) { return false; }

  /// The longest body that this request may bring. A longer one is not read, and arrives as missing.
  virtual std::size_t body_limit(const Request& head) = 0;

  /// Whether this request's body is asked for before anybody has signed in, and so goes to the room of such bodies.
  virtual bool is_body_before_sign_in(const Request&) { return false; }

  /// The reply to a request that could not be read at all, such as 400 or 431, whose head or body found no room
  /// (503), or whose body came too slowly (408).
  /// On the listener's thread.
  virtual Response refuse(HttpStatus status) { return {status}; }
};

struct ListenerLimits {
  /// For a client to send a head or to take a reply; and for a body to find room.
  std::chrono::milliseconds client = std::chrono::seconds(30);
  /// For the requests in progress when the listener stops. The whole stop takes less than five seconds.
  std::chrono::milliseconds stop = std::chrono::milliseconds(4500);
  /// The bytes of all bodies held at once, by everybody who has signed in: room for 16 bug reports with a picture,
  /// or a thousand ordinary bodies. Each side may hold three quarters of it, and one address of the crowd a quarter
  /// of that (`BodyRoom`).
  std::size_t body_room = 32 << 20;
  /// A body is given up with 408 when no byte of it has come for this long...
  std::chrono::milliseconds body_stall = std::chrono::seconds(10);
  /// ... or when it has fallen this far behind `body_rate` bytes a second: a phone on a weak Wi-Fi sends tens of
  /// kilobytes a second, and no honest one as little as 4 KiB.
  std::chrono::milliseconds body_grace = std::chrono::seconds(10);
  std::size_t body_rate = 4 << 10;
  /// For a body that comes before anybody has signed in, from the moment that its head was judged: to find room
  /// and to arrive.
  std::chrono::milliseconds body_before_sign_in = std::chrono::seconds(10);
  /// The bytes of bodies that come before anybody has signed in: room for a hundred sign-ins at once, so that a
  /// crowd of them never holds up the bodies of those who have.
  std::size_t body_before_sign_in_room = 1 << 20;
  /// The threads of the pool, and what anonymous work may take of them.
  WorkQueueLimits work;
  /// A small body that came with its head is read before the head is judged, which spares its handler a second run.
  /// Tests turn it off, so that every request with a body is answered once on its head alone before the body is
  /// read, as it is whenever a body comes late.
  bool read_small_bodies_first = true;
};

class Listener {
 public:
  /// Connections queue up from now on, and are answered once `serve` is called.
  static Result<std::unique_ptr<Listener>> bind(const SocketAddress& address, ListenerLimits limits = {});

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
