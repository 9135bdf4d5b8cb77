/*
 * Runs a test's connection with blocking Asio calls on the calling thread: the constructor opens,
 * binds and connects, and the two receive methods differ in whether the server's close or a
 * content-length ends the read.
 */
#include "support/tcp_client.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

namespace vendalune::test {

namespace asio = boost::asio;
using asio::ip::tcp;

struct TcpClient::Socket : tcp::socket {
  Socket() : tcp::socket(shared_context()) {}

  static asio::io_context& shared_context() {
    // Never run, since blocking calls need no handlers.
    static asio::io_context context;
    return context;
  }
};

TcpClient::TcpClient(std::uint16_t port, std::string_view from) : socket_(std::make_unique<Socket>()) {
  socket_->open(tcp::v4());
  socket_->bind({asio::ip::make_address_v4(from), 0});
  socket_->connect({asio::ip::address_v4::loopback(), port});
}

TcpClient::TcpClient(TcpClient&&) noexcept = default;
// Defaulted here, where Socket is complete, because the unique_ptr must be able to delete it.
TcpClient::~TcpClient() = default;

void TcpClient::send(std::string_view bytes) {
  boost::system::error_code ignored;
  asio::write(*socket_, asio::buffer(bytes), ignored);
}

void TcpClient::finish_sending() {
  socket_->shutdown(tcp::socket::shutdown_send);
}

std::string TcpClient::receive_all() {
  std::string bytes;
  boost::system::error_code ended;
  asio::read(*socket_, asio::dynamic_buffer(bytes), ended);
  return bytes;
}

std::string TcpClient::receive_reply() {
  std::string bytes;
  boost::system::error_code ended;
  const std::size_t head_end = asio::read_until(*socket_, asio::dynamic_buffer(bytes), "\r\n\r\n", ended);
  if (ended) return bytes;
  std::string head = bytes.substr(0, head_end);
  std::ranges::transform(head, head.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t field = head.find("content-length:");
  // The 15 skips "content-length:" and stoul skips blanks after it; without the field the body
  // counts as empty.
  const std::size_t length = field == std::string::npos ? 0 : std::stoul(head.substr(field + 15));
  // The first read may already hold part of the body: with a head of 80, a length of 50 and 100
  // bytes read, 30 are still to come.
  if (bytes.size() < head_end + length) {
    asio::read(*socket_, asio::dynamic_buffer(bytes), asio::transfer_exactly(head_end + length - bytes.size()), ended);
  }
  return bytes;
}

}  // namespace vendalune::test
