// Devices on the Wi-Fi that try to use up the PC: its memory with bodies, its open files with connections.
#include <sys/resource.h>

#include "base/text.h"
#include "support/app.h"
#include "support/linux/serve_process.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

/// What the bodies may add to the server's own footprint, which is under 10 MiB. It is the growth that counts, since
/// a sanitizer's shadow and quarantine make the footprint itself several times larger.
constexpr std::int64_t MEMORY_BOUND_KIB = 140 << 10;
constexpr std::size_t REPORT_READ_LIMIT = 4 << 20;

/// Connections that have sent a head and all of a body but its last byte.
std::vector<TcpClient> hold_bodies(std::uint16_t port, int count, std::string_view target, std::string_view cookie,
                                   std::size_t length) {
  const std::string head = fmt::format(
      "POST {} HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\n{}content-length: "
      "{}\r\n\r\n",
      target, cookie, length);
  const std::string body(length - 1, ' ');
  std::vector<TcpClient> clients;
  for (int index = 0; index < count; ++index) {
    clients.emplace_back(port).send(head);
    clients.back().send(body);
  }
  return clients;
}

Reply get_health(std::uint16_t port) {
  TcpClient client(port);
  client.send("GET /health HTTP/1.1\r\nhost: 127.0.0.1\r\nconnection: close\r\n\r\n");
  return parse_reply(client.receive_all());
}

class ExhaustTest : public testing::Test {
 protected:
  ExhaustTest() {
    // This process holds more connections than the server may.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0) {
      files.rlim_cur = files.rlim_max;
      setrlimit(RLIMIT_NOFILE, &files);
    }
  }

  TemporaryFolder app_data;
};

TEST_F(ExhaustTest, BodiesThatWouldNeverBeAcceptedCostNoMemory) {
  ServeProcess server(app_data.path());
  const std::int64_t idle = server.peak_memory_kib();
  const auto anonymous = hold_bodies(server.port(), 300, "/api/report/prepare", "", REPORT_READ_LIMIT - 1);

  EXPECT_EQ(get_health(server.port()).status, 200);
  EXPECT_LT(server.peak_memory_kib() - idle, MEMORY_BOUND_KIB);
}

TEST_F(ExhaustTest, BodiesOfSignedInUsersShareOneBound) {
  ServeProcess server(app_data.path());
  const Reply owner =
      Client(server.port())
          .post("/api/setup", R"({"property_name":"P","name":"O","login":"o","password":"correct horse"})");
  ASSERT_EQ(owner.status, 200) << owner.body;
  const std::string cookie = fmt::format("cookie: {}\r\n", cut(owner.header("set-cookie"), ';').before);
  const std::int64_t idle = server.peak_memory_kib();
  const auto uploads = hold_bodies(server.port(), 100, "/api/report/save", cookie, 2 << 20);

  EXPECT_EQ(Client(server.port()).post("/api/lang", R"({"lang":"en"})").status, 200) << "a small body finds room";
  EXPECT_LT(server.peak_memory_kib() - idle, MEMORY_BOUND_KIB);
}

TEST_F(ExhaustTest, OneAddressCannotTakeEveryConnection) {
  ServeProcess server(app_data.path(), 1024);
  std::vector<TcpClient> idle;
  for (int index = 0; index < 1100; ++index) idle.emplace_back(server.port(), "127.0.0.1").send("GET / HTTP/1.1\r\n");

  TcpClient other(server.port(), "127.0.0.2");
  other.send("GET /health HTTP/1.1\r\nhost: 127.0.0.1\r\nconnection: close\r\n\r\n");
  EXPECT_EQ(parse_reply(other.receive_all()).status, 200);
}

}  // namespace
}  // namespace vendalune::test
