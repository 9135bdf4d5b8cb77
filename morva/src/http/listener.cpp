// The only file that sees Asio and Beast, which are slow to compile.
//
// g++ 12 destroys some temporaries inside a co_await expression twice, so whatever is awaited on gets a name first.
#include "http/listener.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <future>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "http/connection_ledger.h"
#include "http/memory.h"
#include "http/sockets.h"
#include "http/work_queue.h"

namespace vendalune {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::awaitable;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Parser = http::request_parser<http::string_body>;
using Clock = asio::steady_timer::clock_type;

constexpr int BACKLOG = 1024;
/// The PC's browser sends us the cookies of every other program on 127.0.0.1 too.
constexpr std::uint32_t MAX_HEAD_SIZE = 64 << 10;
/// A phone sends only our own.
constexpr std::uint32_t MAX_CROWD_HEAD_SIZE = 16 << 10;
/// A head's buffer starts this small and doubles as the head comes in.
constexpr std::size_t FIRST_HEAD_BUFFER = 1 << 10;
constexpr std::size_t LEAST_READ = 512;
/// The bytes that all unfinished heads may hold at once; the crowd may hold half of it.
constexpr std::size_t HEAD_ROOM = 16 << 20;
/// The bodies that our pages send, but for bug reports, are rarely larger.
constexpr std::size_t SMALL_BODY = 64 << 10;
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

auto into(ErrorCode& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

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

/// The bytes of request bodies that may be held at once, shared by all connections. A body waits for room in the
/// order of arrival, though a small one may pass a large one that does not fit yet; large ones leave a quarter of
/// the room to small ones, so that a few bug reports never hold up a check-in; and the crowd leaves a quarter to the
/// PC. Only the listener's thread uses it.
class BodyRoom {
 public:
  explicit BodyRoom(std::size_t bytes) : shares_(bytes, bytes, bytes - bytes / SIDE_SHARE_DIVISOR) {}
  BodyRoom(const BodyRoom&) = delete;
  BodyRoom& operator=(const BodyRoom&) = delete;

  /// Gives its bytes back when it goes.
  class Share {
   public:
    Share(BodyRoom* room, Side side, std::size_t bytes) : room_(room), side_(side), bytes_(bytes) {}
    Share(Share&& other) noexcept
        : room_(std::exchange(other.room_, nullptr)), side_(other.side_), bytes_(other.bytes_) {}
    Share& operator=(Share&&) = delete;
    ~Share() {
      if (room_) room_->give_back(side_, bytes_);
    }

   private:
    BodyRoom* room_;
    Side side_;
    std::size_t bytes_;
  };

  /// Nothing when no room was free before the deadline.
  awaitable<std::optional<Share>> take(Side side, std::size_t bytes, Clock::time_point deadline) {
    bytes = std::min(bytes, shares_.most(Side::Crowd));
    if (fits(side, bytes)) {
      shares_.take(side, bytes);
      co_return Share(this, side, bytes);
    }
    asio::steady_timer woken(co_await asio::this_coro::executor, deadline);
    Waiter waiter{.side = side, .bytes = bytes, .woken = &woken};
    waiters_.push_back(&waiter);
    // Also when the coroutine is dropped at a stop: the list must not keep a waiter that is gone.
    const std::unique_ptr<Waiter, std::function<void(Waiter*)>> listed(&waiter, [this](Waiter* gone) {
      if (!gone->granted) waiters_.remove(gone);
    });
    ErrorCode ignored;
    co_await woken.async_wait(into(ignored));
    if (!waiter.granted) co_return std::nullopt;
    co_return Share(this, side, bytes);
  }

 private:
  struct Waiter {
    Side side;
    std::size_t bytes;
    asio::steady_timer* woken;
    bool granted = false;
  };

  bool fits(Side side, std::size_t bytes) const {
    const std::size_t free = shares_.size() - shares_.used();
    return shares_.fits(side, bytes) && (bytes <= SMALL_BODY || free - bytes >= shares_.size() / 4);
  }

  void give_back(Side side, std::size_t bytes) {
    shares_.give_back(side, bytes);
    for (auto waiter = waiters_.begin(); waiter != waiters_.end();) {
      if (!fits((*waiter)->side, (*waiter)->bytes)) {
        ++waiter;
        continue;
      }
      shares_.take((*waiter)->side, (*waiter)->bytes);
      (*waiter)->granted = true;
      (*waiter)->woken->cancel();
      waiter = waiters_.erase(waiter);
    }
  }

  Shares shares_;
  std::list<Waiter*> waiters_;
};

/// What a body must keep up with.
struct BodyPace {
  std::chrono::milliseconds stall;
  std::chrono::milliseconds grace;
  /// Bytes a second.
  std::size_t rate;
  /// For the whole body, whatever its pace.
  Clock::time_point end = Clock::time_point::max();
};

/// Where discarded bytes go. Each listener's thread has its own.
asio::mutable_buffer sink() {
  thread_local std::array<char, 16 << 10> bytes;
  return asio::buffer(bytes);
}

/// One client's socket. Whatever is awaited on it fails once its deadline has passed.
class Connection : public std::enable_shared_from_this<Connection>, public ConnectionLedger::Member {
 public:
  Connection(tcp::socket socket, std::string peer, ConnectionLedger& ledger, std::chrono::milliseconds timeout)
      : Member(side_of_peer(peer)),
        socket_(std::move(socket)),
        deadline_(socket_.get_executor()),
        timeout_(timeout),
        ledger_(ledger),
        head_limit_(side() == Side::ThisPc ? MAX_HEAD_SIZE : MAX_CROWD_HEAD_SIZE),
        buffer_(head_limit_),
        peer_(std::move(peer)) {
    ErrorCode error;
    socket_.set_option(tcp::no_delay(true), error);
  }

  const std::string& peer() const { return peer_; }
  bool is_open() const { return socket_.is_open(); }
  /// Between requests, or after the last.
  bool is_idle() const { return idle_; }

  void close() {
    ErrorCode ignored;
    socket_.close(ignored);
  }

  /// Holds nothing while no byte has come, and no more than the ledger allows while the head comes in.
  awaitable<ErrorCode> read_head(Parser& parser) {
    parser.header_limit(head_limit_);
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    become_idle(true);
    close_after(timeout_);
    if (buffer_.size() == 0) buffer_.shrink_to_fit();
    ErrorCode error;
    for (;;) {
      if (buffer_.size() > 0) {
        buffer_.consume(parser.put(buffer_.data(), error));
        if (error != http::error::need_more) break;
        error = {};
      } else {
        co_await socket_.async_wait(tcp::socket::wait_read, into(error));
        if (error) break;
      }
      if (buffer_.size() >= head_limit_) {
        error = http::error::header_limit;
        break;
      }
      if (!make_room_for_head()) {
        error = asio::error::no_buffer_space;
        break;
      }
      const std::size_t received =
          co_await socket_.async_read_some(buffer_.prepare(buffer_.capacity() - buffer_.size()), into(error));
      buffer_.commit(received);
      if (error == asio::error::eof) {
        error = parser.got_some() || buffer_.size() > 0 ? http::error::partial_message : http::error::end_of_stream;
      }
      if (error) break;
    }
    become_idle(false);
    ledger_.hold_head(*this, 0);
    co_return error;
  }

  /// Whether the whole body came with the head, and so waits for nobody.
  bool has_whole_body(const Parser& parser) const {
    const auto length = parser.content_length();
    return length && !parser.chunked() && *length <= buffer_.size();
  }

  /// Leaves the parser unfinished when the body is over the limit or breaks off, or falls behind `pace`; false in
  /// the last case only.
  awaitable<bool> read_body(Parser& parser, std::size_t limit, const BodyPace& pace) {
    if (parser.is_done() || parser.content_length().value_or(0) > limit) co_return true;
    parser.body_limit(limit);
    // Only for a client that still waits: one that sent its body along needs none, and would get it before the
    // verdict on its head.
    if (buffer_.size() == 0 && boost::beast::iequals(parser.get()[http::field::expect], "100-continue")) {
      co_await write("HTTP/1.1 100 Continue\r\n\r\n", "");
    }
    const Clock::time_point start = Clock::now();
    std::uint64_t received = 0;
    ErrorCode error;
    while (!error && !parser.is_done()) {
      const auto by_rate = start + pace.grace + std::chrono::milliseconds(received * 1000 / pace.rate);
      give_up_after(std::min({Clock::now() + pace.stall, by_rate, pace.end}));
      received += co_await http::async_read_some(socket_, buffer_, parser, into(error));
    }
    co_return !too_slow_;
  }

  awaitable<void> write(std::string_view head, std::string_view body) {
    const std::array buffers{asio::buffer(head), asio::buffer(body)};
    ErrorCode error;
    close_after(timeout_);
    co_await asio::async_write(socket_, buffers, into(error));
    if (error) close();
  }

  /// Closing with unread bytes resets the connection, and the client would lose the refusal that we just sent.
  awaitable<void> drain() {
    ErrorCode error;
    become_idle(true);
    socket_.shutdown(tcp::socket::shutdown_send, error);
    close_after(timeout_);
    buffer_.clear();
    buffer_.shrink_to_fit();
    while (!error) co_await socket_.async_read_some(sink(), into(error));
  }

  /// While we are the ones who take time.
  void lift_deadline() { deadline_.expires_at(Clock::time_point::max()); }

 protected:
  void give_up() override { close(); }

 private:
  void become_idle(bool idle) {
    idle_ = idle;
    ledger_.mark_idle(*this, idle);
  }

  /// Free space for the next read of a head; false when the ledger has no room for it.
  bool make_room_for_head() {
    std::size_t wanted = buffer_.capacity();
    if (wanted - buffer_.size() < LEAST_READ) {
      wanted = std::min<std::size_t>(head_limit_, std::max(FIRST_HEAD_BUFFER, 2 * wanted));
    }
    if (!ledger_.hold_head(*this, wanted)) return false;
    buffer_.reserve(wanted);
    return true;
  }

  void close_after(std::chrono::milliseconds timeout) {
    deadline_.expires_after(timeout);
    deadline_.async_wait([weak = weak_from_this()](ErrorCode) {
      const auto self = weak.lock();
      if (self && self->deadline_.expiry() <= Clock::now()) self->close();
    });
  }

  /// Stops what is awaited on the socket without closing it, so that the client can still be told why.
  void give_up_after(Clock::time_point deadline) {
    deadline_.expires_at(deadline);
    deadline_.async_wait([weak = weak_from_this()](ErrorCode) {
      const auto self = weak.lock();
      if (!self || self->deadline_.expiry() > Clock::now()) return;
      self->too_slow_ = true;
      ErrorCode ignored;
      self->socket_.cancel(ignored);
    });
  }

  tcp::socket socket_;
  asio::steady_timer deadline_;
  std::chrono::milliseconds timeout_;
  ConnectionLedger& ledger_;
  std::uint32_t head_limit_;
  /// The parser sets no limit on a chunk's size line or on the fields after the last chunk, and throws on a field of
  /// 64 KiB. It needs either in one piece, so the size of this buffer is the limit.
  boost::beast::flat_buffer buffer_;
  std::string peer_;
  bool idle_ = true;
  bool too_slow_ = false;
};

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
      acceptor_.bind(endpoint, error);
    }
    if (!error) acceptor_.listen(BACKLOG, error);
    // Only now, since getting ready to listen may have raised the limit.
    const std::size_t slots = std::clamp(open_file_limit() / 2, MIN_CONNECTIONS, MAX_CONNECTIONS);
    const std::size_t side_slots = slots - slots / SIDE_SHARE_DIVISOR;
    ledger_.emplace(Shares(slots, side_slots, side_slots), Shares(HEAD_ROOM, HEAD_ROOM, HEAD_ROOM / 2));
    max_per_peer_ = side_slots / PEER_SHARE_DIVISOR;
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
        // Closed at once, so that one device holding connections cannot use up the open files.
        if (error || !may_connect(peer)) continue;
        const auto connection = std::make_shared<Connection>(std::move(socket), peer, *ledger_, limits_.client);
        if (!ledger_->admit(*connection)) continue;
        connections_.insert(connection);
        ++connections_of_peer_[peer];
        asio::co_spawn(io_, converse(*connection), [this, connection](const std::exception_ptr&) {
          ledger_->leave(*connection);
          connections_.erase(connection);
          if (--connections_of_peer_[connection->peer()] == 0) connections_of_peer_.erase(connection->peer());
          note_gone();
        });
      } else if (!is_stopping()) {
        // Most likely out of file handles, which trying again at once would not mend.
        asio::steady_timer pause(io_, std::chrono::milliseconds(50));
        co_await pause.async_wait(into(error));
      }
    }
  }

  bool may_connect(const std::string& peer) const {
    if (side_of_peer(peer) == Side::ThisPc) return true;
    const auto held = connections_of_peer_.find(peer);
    return held == connections_of_peer_.end() || held->second < max_per_peer_;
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

    Request request = head_of(parser, connection.peer());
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
  /// Nothing when the client went away meanwhile.
  awaitable<std::optional<Response>> answer_with_body(Connection& connection, Parser& parser, Request& request,
                                                      Asker asker) {
    const std::size_t limit = service_->body_limit(request);
    const bool before_sign_in = service_->is_body_before_sign_in(request);
    BodyRoom& room = before_sign_in ? room_before_sign_in_ : body_room_;
    BodyPace pace = body_pace();
    if (before_sign_in) pace.end = Clock::now() + limits_.body_before_sign_in;
    std::optional<BodyRoom::Share> share;
    // A body over the limit is not read at all, and needs no room.
    if (const auto length = parser.content_length(); !length || *length <= limit) {
      const auto deadline = std::min(pace.end, Clock::now() + limits_.client);
      auto taken = co_await room.take(connection.side(), length.value_or(limit), deadline);
      if (!taken) co_return service_->refuse(HttpStatus::Unavailable);
      share.emplace(std::move(*taken));
    }
    switch (co_await take_body(connection, parser, request, pace)) {
      case BodyRead::Gone: co_return std::nullopt;
      case BodyRead::TooSlow: co_return service_->refuse(HttpStatus::RequestTimeout);
      case BodyRead::Taken: break;
    }
    connection.lift_deadline();
    Response response = co_await respond_on_pool(request, asker);
    // The body goes with its share of the room.
    request.body.reset();
    co_return response;
  }

  enum class BodyRead { Taken, Gone, TooSlow };

  /// Reads the body into the request, up to the service's limit.
  awaitable<BodyRead> take_body(Connection& connection, Parser& parser, Request& request, const BodyPace& pace) {
    const bool kept_pace = co_await connection.read_body(parser, service_->body_limit(request), pace);
    if (!connection.is_open()) co_return BodyRead::Gone;
    if (!kept_pace) co_return BodyRead::TooSlow;
    if (parser.is_done()) request.body = std::move(parser.get().body());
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
  std::size_t max_per_peer_ = 0;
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
  std::unordered_map<std::string, std::size_t> connections_of_peer_;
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
