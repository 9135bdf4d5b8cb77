// One client's socket as the listener sees it: reading a head within what the ledger allows, reading a body at a
// pace, writing, draining. Whatever is awaited on it fails once its deadline has passed. Only the listener's thread
// uses it.
//
// It is written in Asio and Beast, which are slow to compile: only listener.cpp includes this header, so that they
// are compiled once. g++ 12 destroys some temporaries inside a co_await expression twice, so whatever is awaited on
// gets a name first.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <chrono>
#include <limits>
#include <memory>

#include "http/connection_ledger.h"

namespace vendalune::listening {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::awaitable;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Parser = http::request_parser<http::string_body>;
using Clock = asio::steady_timer::clock_type;

/// The PC's browser sends us the cookies of every other program on 127.0.0.1 too.
constexpr std::uint32_t MAX_HEAD_SIZE = 64 << 10;
/// A phone sends only our own.
constexpr std::uint32_t MAX_CROWD_HEAD_SIZE = 16 << 10;
/// A head's buffer starts this small and doubles as the head comes in.
constexpr std::size_t FIRST_HEAD_BUFFER = 1 << 10;
constexpr std::size_t LEAST_READ = 512;

/// Whether the bytes that came broke the rules of HTTP, as against the connection ending before they were all there.
inline bool breaks_the_rules(const ErrorCode& error) {
  const bool ended = error == http::error::partial_message || error == http::error::end_of_stream;
  return !ended && error.category() == make_error_code(http::error::body_limit).category();
}

inline auto into(ErrorCode& error) {
  return asio::redirect_error(asio::use_awaitable, error);
}

/// How the reading of a body ended.
enum class BodyRead {
  Taken,
  /// Over the limit, and so never read; or in an encoding that cannot be read.
  Unreadable,
  /// The client went away, or closed its end, before the whole body came: our socket stays open until we close it,
  /// but nobody waits for an answer to half a request.
  BrokeOff,
  /// It fell behind its pace.
  TooSlow,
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
inline asio::mutable_buffer sink() {
  thread_local std::array<char, 16 << 10> bytes;
  return asio::buffer(bytes);
}

/// One client's socket. Whatever is awaited on it fails once its deadline has passed.
class Connection : public std::enable_shared_from_this<Connection>, public ConnectionLedger::Member {
 public:
  Connection(tcp::socket socket, std::string peer, ConnectionLedger& ledger, std::chrono::milliseconds timeout)
      : Member(std::move(peer)),
        socket_(std::move(socket)),
        deadline_(socket_.get_executor()),
        timeout_(timeout),
        ledger_(ledger),
        head_limit_(side() == Side::ThisPc ? MAX_HEAD_SIZE : MAX_CROWD_HEAD_SIZE),
        buffer_(head_limit_) {
    ErrorCode error;
    socket_.set_option(tcp::no_delay(true), error);
  }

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

  /// Leaves the parser unfinished when the body is over the limit or cannot be read, when it breaks off, or when
  /// it falls behind `pace`; which of these, the answer tells.
  awaitable<BodyRead> read_body(Parser& parser, std::size_t limit, const BodyPace& pace) {
    if (parser.is_done()) co_return BodyRead::Taken;
    if (parser.content_length().value_or(0) > limit) co_return BodyRead::Unreadable;
    parser.body_limit(limit);
    // Only for a client that still waits: one that sent its body along needs none, and would get it before the
    // verdict on its head. An HTTP/1.0 client may not understand it, so RFC 9110 has us ignore its expectation.
    if (buffer_.size() == 0 && parser.get().version() >= 11 &&
        boost::beast::iequals(parser.get()[http::field::expect], "100-continue")) {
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
    if (too_slow_) co_return BodyRead::TooSlow;
    if (!error) co_return BodyRead::Taken;
    co_return breaks_the_rules(error) ? BodyRead::Unreadable : BodyRead::BrokeOff;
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

  /// While its body finds room and comes in: a phone's first connections may be made room for at its cost.
  void wait_for_body(bool waiting) {
    ledger_.mark_waiting(*this, waiting ? ConnectionLedger::Waiting::ForBody : ConnectionLedger::Waiting::No);
  }

  /// While we are the ones who take time.
  void lift_deadline() { deadline_.expires_at(Clock::time_point::max()); }

 protected:
  void give_up() override { close(); }

 private:
  void become_idle(bool idle) {
    idle_ = idle;
    ledger_.mark_waiting(*this, idle ? ConnectionLedger::Waiting::ForHead : ConnectionLedger::Waiting::No);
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
  bool idle_ = true;
  bool too_slow_ = false;
};

}  // namespace vendalune::listening
