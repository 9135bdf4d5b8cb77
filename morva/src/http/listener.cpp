// The only source file that sees Asio and Beast, which are slow to compile; the connection's header, which holds
// them too, is included here alone.
#include "http/listener.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <future>
#include <unordered_set>

#include "base/text.h"
#include "http/body_room.h"
#include "http/connection.h"
#include "http/memory.h"
#include "http/sockets.h"
#include "http/work_queue.h"

namespace vendalune {
namespace {

using namespace listening;

constexpr int BACKLOG = 1024;
/// The bytes that all unfinished heads may hold at once; the crowd may hold half of it, and the PC three quarters, so
/// that phones are served whatever a program on the PC sends.
constexpr std::size_t HEAD_ROOM = 16 << 20;
/// Connections may take half of the open files, and the database and the pool's work the rest; and never more than
/// this many, whatever the limit, so that the memory that they hold stays small.
constexpr std::size_t MAX_CONNECTIONS = 8192;
constexpr std::size_t MIN_CONNECTIONS = 32;
/// The crowd cannot take the last quarter of the connections, nor the PC: so the phones are served whatever a
/// program on the PC does, too.
constexpr std::size_t SIDE_SHARE_DIVISOR = 4;
/// No one address of the crowd may hold more than this share of the crowd's connections.
constexpr std::size_t PEER_SHARE_DIVISOR = 4;
/// Once this many connections have gone, and a moment has passed, the memory that they held goes back.
constexpr std::size_t GONE_BEFORE_RETURNING_MEMORY = 256;
constexpr std::chrono::seconds RETURN_MEMORY_AFTER{1};

std::string ip_text(const asio::ip::address& ip) {
  if (ip.is_v6() && ip.to_v6().is_v4_mapped()) return make_address_v4(asio::ip::v4_mapped, ip.to_v6()).to_string();
  return ip.to_string();
}

Method method_of(http::verb verb) {
  switch (verb) {
    case http::verb::get: return Method::Get;
    case http::verb::post: return Method::Post;
    case http::verb::put: return Method::Put;
    case http::verb::delete_: return Method::Delete;
    default: return Method::Other;
  }
}

Request head_of(const Parser& parser, const std::string& peer) {
  Request request{.method = method_of(parser.get().method()), .peer = peer};
  for (const auto& field : parser.get()) request.headers.push_back({ascii_lower(field.name_string()), field.value()});
  set_target(request, parser.get().target());
  return request;
}

std::string head_text(const Response& response, bool keep_alive) {
  const auto status = static_cast<unsigned>(response.status);
  const std::string_view reason = http::obsolete_reason(http::int_to_status(status));
  std::string text = fmt::format("HTTP/1.1 {} {}\r\n", status, reason);
  for (const auto& [name, value] : response.headers) text += fmt::format("{}: {}\r\n", name, value);
  return text + fmt::format("content-length: {}\r\nconnection: {}\r\n\r\n", response.content().size(),
                            keep_alive ? "keep-alive" : "close");
}

/// Room for a body, waiting for it until `deadline` if need be; nothing when none was free in time.
awaitable<std::optional<BodyRoom::Share>> find_room(BodyRoom& room, const std::string& address, std::size_t bytes,
                                                    Clock::time_point deadline) {
  if (auto share = room.try_take(address, bytes)) co_return share;
  asio::steady_timer woken(co_await asio::this_coro::executor, deadline);
  // Leaves the line also when the coroutine is dropped at a stop.
  BodyRoom::Waiter waiter(room, address, bytes, [&woken] { woken.cancel(); });
  ErrorCode ignored;
  co_await woken.async_wait(into(ignored));
  co_return waiter.take_share();
}

}  // namespace

/// Apart from `bind` and `stop`, everything here runs on the listener's thread.
class Listener::Core : public std::enable_shared_from_this<Core> {
 public:
  explicit Core(ListenerLimits limits) : limits_(limits) {}

  Result<SocketAddress> bind(const SocketAddress& address) {
    ErrorCode error;
    const tcp::endpoint endpoint(asio::ip::make_address(address.ip, error), address.port);
    if (!error) acceptor_.open(endpoint.protocol(), error);
    if (!error) {
      keep_from_child_processes(acceptor_.native_handle());
      prepare_to_listen(acceptor_.native_handle());
      raise_open_file_limit();
      acceptor_.bind(endpoint, error);
    }
    if (!error) acceptor_.listen(BACKLOG, error);
    // Only now, since the limit has just been raised.
    const std::size_t slots = std::clamp(open_file_limit() / 2, MIN_CONNECTIONS, MAX_CONNECTIONS);
    const std::size_t side_slots = slots - slots / SIDE_SHARE_DIVISOR;
    ledger_.emplace(Shares(slots, side_slots, side_slots),
                    Shares(HEAD_ROOM, HEAD_ROOM - HEAD_ROOM / SIDE_SHARE_DIVISOR, HEAD_ROOM / 2),
                    side_slots / PEER_SHARE_DIVISOR);
    if (error) return fail(fmt::format("bind {}: {}", address_text(address), error.message()));

    const tcp::endpoint bound = acceptor_.local_endpoint(error);
    if (error) return fail("local_addr: " + error.message());
    return SocketAddress{ip_text(bound.address()), bound.port()};
  }

  void run(std::shared_ptr<Service> service) {
    service_ = std::move(service);
    asio::co_spawn(io_, accept_connections(), asio::detached);
    io_.run();
    for (const auto& connection : connections_) connection->close();
    finished_.set_value();
  }

  void stop() {
    asio::post(io_, [this] {
      ErrorCode ignored;
      acceptor_.close(ignored);
      for (const auto& connection : connections_) {
        if (connection->is_idle()) connection->close();
      }
    });
    finished_.get_future().wait_for(limits_.stop);
    io_.stop();
  }

 private:
  bool is_stopping() const { return !acceptor_.is_open(); }

  awaitable<void> accept_connections() {
    while (!is_stopping()) {
      ErrorCode error;
      tcp::socket socket = co_await acceptor_.async_accept(into(error));
      if (!error) {
        keep_from_child_processes(socket.native_handle());
        const std::string peer = ip_text(socket.remote_endpoint(error).address());
        if (error) continue;
        const auto connection = std::make_shared<Connection>(std::move(socket), peer, *ledger_, limits_.client);
        // Closed at once, so that one device holding connections cannot use up the open files.
        if (!ledger_->admit(*connection, service_->holds_live_session(peer))) continue;
        connections_.insert(connection);
        asio::co_spawn(io_, converse(*connection), [this, connection](const std::exception_ptr&) {
          ledger_->leave(*connection);
          connections_.erase(connection);
          note_gone();
        });
      } else if (!is_stopping()) {
        // Most likely out of file handles, which trying again at once would not mend.
        asio::steady_timer pause(io_, std::chrono::milliseconds(50));
        co_await pause.async_wait(into(error));
      }
    }
  }

  /// Once a crowd has gone, what it took goes back to the system.
  void note_gone() {
    if (++gone_since_memory_returned_ < GONE_BEFORE_RETURNING_MEMORY ||
        returning_memory_.expiry() != Clock::time_point::max())
      return;
    returning_memory_.expires_after(RETURN_MEMORY_AFTER);
    returning_memory_.async_wait([this](ErrorCode error) {
      returning_memory_.expires_at(Clock::time_point::max());
      if (error) return;
      gone_since_memory_returned_ = 0;
      return_free_memory();
    });
  }

  awaitable<void> converse(Connection& connection) {
    for (bool more = true; more && !is_stopping();) more = co_await answer_next_request(connection);
    if (!is_stopping()) co_await connection.drain();
  }

  /// Tells whether the connection can carry another request.
  awaitable<bool> answer_next_request(Connection& connection) {
    Parser parser;
    const ErrorCode error = co_await connection.read_head(parser);
    if (error == http::error::end_of_stream || !connection.is_open()) co_return false;
    if (error) {
      const bool too_large = error == http::error::header_limit || error == http::error::buffer_overflow;
      const bool no_room = error == asio::error::no_buffer_space;
      const Response refusal = service_->refuse(too_large ? HttpStatus::HeadTooLarge
                                                : no_room ? HttpStatus::Unavailable
                                                          : HttpStatus::BadRequest);
      const std::string head = head_text(refusal, false);
      co_await connection.write(head, refusal.content());
      co_return false;
    }

    Request request = head_of(parser, connection.address());
    request.is_whole = parser.is_done();
    if (request.is_whole) request.body = std::move(parser.get().body());
    Response response = service_->answer_at_once(request);
    if (response.status == HttpStatus::Continue) {
      const Asker asker = service_->asker_of(request);
      if (!request.is_whole && limits_.read_small_bodies_first && connection.has_whole_body(parser)) {
        // Nobody waits for it, and it takes no more memory than its head could have.
        if (co_await take_body(connection, parser, request, body_pace()) != BodyRead::Taken) co_return false;
      }
      connection.lift_deadline();
      response = co_await respond_on_pool(request, asker);
      if (response.status == HttpStatus::Continue && !request.is_whole) {
        auto answer = co_await answer_with_body(connection, parser, request, asker);
        if (!answer) co_return false;
        response = std::move(*answer);
      }
    }
    // A service that asks for the body of a whole request is broken.
    if (response.status == HttpStatus::Continue) response = service_->refuse(HttpStatus::InternalError);

    const bool keep_alive = parser.is_done() && parser.get().keep_alive() && !is_stopping();
    const std::string head = head_text(response, keep_alive);
    const std::string_view body = parser.get().method() == http::verb::head ? "" : response.content();
    co_await connection.write(head, body);
    co_return keep_alive;
  }

  /// Once the head has passed: reads the body, if it fits the service's limit, within the room that bodies share.
  /// Nothing when the client went away meanwhile. A body that broke off is refused as one that could not be read,
  /// without running the handler again: a handler that asked for the body serves and renews nobody for half of it.
  awaitable<std::optional<Response>> answer_with_body(Connection& connection, Parser& parser, Request& request,
                                                      Asker asker) {
    const std::size_t limit = service_->body_limit(request);
    const bool before_sign_in = service_->is_body_before_sign_in(request);
    BodyRoom& room = before_sign_in ? room_before_sign_in_ : body_room_;
    BodyPace pace = body_pace();
    if (before_sign_in) pace.end = Clock::now() + limits_.body_before_sign_in;
    std::optional<BodyRoom::Share> share;
    connection.wait_for_body(true);
    // A body over the limit is not read at all, and needs no room.
    if (const auto length = parser.content_length(); !length || *length <= limit) {
      const auto deadline = std::min(pace.end, Clock::now() + limits_.client);
      auto taken = co_await find_room(room, connection.address(), length.value_or(limit), deadline);
      if (!connection.is_open()) co_return std::nullopt;
      if (!taken) {
        connection.wait_for_body(false);
        co_return service_->refuse(HttpStatus::Unavailable);
      }
      share.emplace(std::move(*taken));
    }
    const BodyRead read = co_await take_body(connection, parser, request, pace);
    connection.wait_for_body(false);
    switch (read) {
      case BodyRead::BrokeOff:
        if (!connection.is_open()) co_return std::nullopt;
        co_return service_->refuse(HttpStatus::PayloadTooLarge);
      case BodyRead::TooSlow: co_return service_->refuse(HttpStatus::RequestTimeout);
      case BodyRead::Taken:
      case BodyRead::Unreadable: break;
    }
    connection.lift_deadline();
    Response response = co_await respond_on_pool(request, asker);
    // The body goes with its share of the room.
    request.body.reset();
    co_return response;
  }

  /// Reads the body into the request, up to the service's limit. A body that cannot be had is taken as missing, so
  /// that the handler refuses it; one that breaks off is gone, and so is the request.
  awaitable<BodyRead> take_body(Connection& connection, Parser& parser, Request& request, const BodyPace& pace) {
    const BodyRead read = co_await connection.read_body(parser, service_->body_limit(request), pace);
    if (read == BodyRead::BrokeOff || read == BodyRead::TooSlow) co_return read;
    if (read == BodyRead::Taken) request.body = std::move(parser.get().body());
    request.is_whole = true;
    co_return BodyRead::Taken;
  }

  BodyPace body_pace() const {
    return {
        .stall = limits_.body_stall, .grace = limits_.body_grace, .rate = std::max<std::size_t>(limits_.body_rate, 1)};
  }

  /// In the queue's order of service; 503 when the line of anonymous work is full.
  awaitable<Response> respond_on_pool(Request& request, Asker asker) {
    Response response;
    asio::steady_timer answered(io_, asio::steady_timer::time_point::max());
    // The task keeps the core alive, and with it this coroutine and the locals that the task refers to.
    const bool queued = work_.submit(asker, request.peer, [self = shared_from_this(), &request, &response, &answered] {
      response = self->service_->respond(request);
      asio::post(self->io_, [&answered] { answered.cancel(); });
    });
    if (!queued) co_return service_->refuse(HttpStatus::Unavailable);
    ErrorCode cancelled;
    co_await answered.async_wait(into(cancelled));
    co_return response;
  }

  ListenerLimits limits_;
  std::shared_ptr<Service> service_;
  /// Before the context, whose coroutines give their shares back when they are dropped.
  BodyRoom body_room_{limits_.body_room};
  BodyRoom room_before_sign_in_{limits_.body_before_sign_in_room};
  std::optional<ConnectionLedger> ledger_;
  asio::io_context io_{1};
  tcp::acceptor acceptor_{io_};
  asio::steady_timer returning_memory_{io_, Clock::time_point::max()};
  std::size_t gone_since_memory_returned_ = 0;
  std::unordered_set<std::shared_ptr<Connection>> connections_;
  WorkQueue work_{limits_.work};
  std::promise<void> finished_;
};

Result<std::unique_ptr<Listener>> Listener::bind(const SocketAddress& address, ListenerLimits limits) {
  auto core = std::make_shared<Core>(limits);
  TRY_ASSIGN(SocketAddress bound, core->bind(address));
  return std::unique_ptr<Listener>(new Listener(std::move(core), std::move(bound)));
}

Listener::Listener(std::shared_ptr<Core> core, SocketAddress local_address)
    : core_(std::move(core)), local_address_(std::move(local_address)) {}

// NOLINTNEXTLINE(bugprone-exception-escape): without the memory to stop its thread, the program has to end.
Listener::~Listener() {
  if (!thread_.joinable()) return;
  core_->stop();
  thread_.join();
}

void Listener::serve(std::shared_ptr<Service> service) {
  thread_ = std::thread(&Core::run, core_.get(), std::move(service));
}

std::optional<std::string> outgoing_ipv4() {
  using asio::ip::udp;
  asio::io_context io;
  udp::socket socket(io);
  ErrorCode error;
  // Connecting a UDP socket only chooses the route. The address is one that is reserved for documentation.
  socket.connect(udp::endpoint(asio::ip::make_address_v4("192.0.2.1"), 9), error);
  if (error) return std::nullopt;
  const udp::endpoint local = socket.local_endpoint(error);
  if (error) return std::nullopt;
  return local.address().to_string();
}

}  // namespace vendalune
