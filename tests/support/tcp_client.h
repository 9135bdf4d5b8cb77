#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vendalune::test {

/// A plain connection to 127.0.0.1, for sending whatever bytes a test likes.
class TcpClient {
 public:
  /// Throws when nobody listens. `from` is the address of this end, anywhere in 127.0.0.0/8.
  explicit TcpClient(std::uint16_t port, std::string_view from = "127.0.0.1");
  TcpClient(TcpClient&&) noexcept;
  ~TcpClient();

  /// Sending to a server that has hung up is no error; `receive_all` shows what it said first.
  void send(std::string_view bytes);
  /// Tells the server that nothing more will come.
  void finish_sending();
  /// Everything until the server closes the connection.
  std::string receive_all();
  /// One reply with a content-length, leaving the connection open; less if the server closes it first.
  std::string receive_reply();

 private:
  struct Socket;
  std::unique_ptr<Socket> socket_;
};

}  // namespace vendalune::test
