// Devices on the Wi-Fi that try to use up the PC: its memory with bodies and heads, its open files with
// connections, its room for bodies; and the PC itself, which is served at once whatever they do. The crowd comes from
// 127.0.0.2 and up, which the server treats as it would phones.
#include <sys/resource.h>

#include <thread>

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

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// What a crowd of heads may add to the server's footprint, and what it may leave behind once it has gone.
constexpr std::int64_t HEAD_MEMORY_BOUND_KIB = 48 << 10;

std::string crowd_address(int index) {
  return fmt::format("127.0.0.{}", 2 + index);
}

/// Sets the property up with the owner "o", and gives the "cookie: ..." line of the owner's session.
std::string set_up(std::uint16_t port) {
  const Reply owner =
      Client(port).post("/api/setup", R"({"property_name":"P","name":"O","login":"o","password":"correct horse"})");
  if (owner.status != 200) throw std::runtime_error("setup: " + owner.summary());
  return fmt::format("cookie: {}\r\n", cut(owner.header("set-cookie"), ';').before);
}

std::string signed_in_get(std::string_view target, std::string_view cookie) {
  return fmt::format("GET {} HTTP/1.1\r\nhost: 127.0.0.1\r\n{}\r\n", target, cookie);
}

std::string post_head(std::string_view target, std::string_view cookie, std::size_t length) {
  return fmt::format(
      "POST {} HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\n{}content-length: "
      "{}\r\n\r\n",
      target, cookie, length);
}

struct Timed {
  int status;
  Clock::duration took;
};

/// Sends a request on a connection that stays open, and waits for its reply.
Timed ask(TcpClient& client, std::string_view request) {
  const auto start = Clock::now();
  client.send(request);
  return {parse_reply(client.receive_reply()).status, Clock::now() - start};
}

/// Sends the head, and the body a moment later, so that the body has to find room.
Timed post_late(TcpClient& client, std::string_view target, std::string_view cookie, std::string_view body) {
  const auto start = Clock::now();
  client.send(post_head(target, cookie, body.size()));
  std::this_thread::sleep_for(100ms);
  client.send(body);
  return {parse_reply(client.receive_reply()).status, Clock::now() - start};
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

TEST_F(ExhaustTest, HeadsThatNeverEndAreBoundedAndGiveTheirMemoryBack) {
  ServeProcess server(app_data.path());
  const std::string cookie = set_up(server.port());
  const std::int64_t before = server.memory_kib();
  const std::string unfinished = "GET / HTTP/1.1\r\nhost: 127.0.0.1\r\nx: " + std::string(60'000, 'x');
  std::vector<TcpClient> crowd;
  for (int index = 0; index < 4000; ++index)
    crowd.emplace_back(server.port(), crowd_address(index % 16)).send(unfinished);

  TcpClient pc(server.port());
  const Timed me = ask(pc, signed_in_get("/api/me", cookie));
  EXPECT_EQ(me.status, 200);
  EXPECT_LT(me.took, 1s);
  EXPECT_LT(server.peak_memory_kib() - before, HEAD_MEMORY_BOUND_KIB);

  crowd.clear();
  const auto given_back = [&] { return server.memory_kib() - before < HEAD_MEMORY_BOUND_KIB; };
  for (const auto end = Clock::now() + 5s; !given_back() && Clock::now() < end;) std::this_thread::sleep_for(100ms);
  EXPECT_LT(server.memory_kib() - before, HEAD_MEMORY_BOUND_KIB);
}

TEST_F(ExhaustTest, ACrowdOfIdleConnectionsLeavesThePcItsOwn) {
  ServeProcess server(app_data.path(), {.open_files = 1024});
  const std::string cookie = set_up(server.port());
  TcpClient open(server.port());
  ASSERT_EQ(ask(open, signed_in_get("/api/me", cookie)).status, 200);

  std::vector<TcpClient> idle;
  for (int index = 0; index < 5 * 240; ++index) idle.emplace_back(server.port(), crowd_address(index % 5));
  // They have all been accepted, or turned away.
  std::this_thread::sleep_for(200ms);

  for (const char* target : {"/api/me", "/"}) {
    SCOPED_TRACE(target);
    TcpClient fresh(server.port());
    for (TcpClient* client : {&fresh, &open}) {
      const Timed answer = ask(*client, signed_in_get(target, cookie));
      EXPECT_EQ(answer.status, 200);
      EXPECT_LT(answer.took, 1s);
    }
  }
}

TEST_F(ExhaustTest, EndlessBodiesBeforeSignInHoldUpNoSignedInWrite) {
  ServeProcess server(app_data.path());
  const std::string pc_cookie = set_up(server.port());
  TcpClient phone_login(server.port(), "127.0.0.200");
  const std::string login = R"({"login":"o","password":"correct horse"})";
  phone_login.send(post_head("/api/login", "", login.size()) + login);
  const Reply phone_session = parse_reply(phone_login.receive_reply());
  ASSERT_EQ(phone_session.status, 200) << phone_session.body;
  const std::string phone_cookie = fmt::format("cookie: {}\r\n", cut(phone_session.header("set-cookie"), ';').before);

  // A third of them fit the limit of such bodies, and wait for their room or hold it.
  std::vector<TcpClient> endless;
  for (int index = 0; index < 1200; ++index) {
    endless.emplace_back(server.port(), "127.0.0.2")
        .send(post_head("/api/login", "", index % 3 ? 65'536 : 8'192) + "{");
  }
  std::this_thread::sleep_for(1s);

  const std::pair<const char*, const std::string*> writers[] = {{"127.0.0.1", &pc_cookie},
                                                                {"127.0.0.200", &phone_cookie}};
  for (const auto& [from, cookie] : writers) {
    SCOPED_TRACE(from);
    TcpClient writer(server.port(), from);
    const Timed write = post_late(writer, "/api/channels", *cookie, fmt::format(R"({{"name":"From {}"}})", from));
    EXPECT_EQ(write.status, 201);
    EXPECT_LT(write.took, 2s);
  }
}

TEST_F(ExhaustTest, AnHonestSlowUploadIsAnsweredButAStalledBodyIsNot) {
  ServeProcess server(app_data.path());
  const std::string cookie = set_up(server.port());
  TcpClient stalled(server.port());
  stalled.send(post_head("/api/channels", cookie, 20) + R"({"name")");

  // A bug report over a weak Wi-Fi: 2 MiB at 64 KiB a second.
  constexpr std::size_t length = 2 << 20;
  const std::string prefix = R"({"report":{"x":")";
  const std::string body = prefix + std::string(length - prefix.size() - 3, 'a') + R"("}})";
  TcpClient upload(server.port());
  upload.send(post_head("/api/report/save", cookie, length));
  const auto start = Clock::now();
  for (std::size_t sent = 0, second = 0; sent < length; sent += 64 << 10, ++second) {
    std::this_thread::sleep_until(start + std::chrono::seconds(second));
    upload.send(std::string_view(body).substr(sent, 64 << 10));
  }
  const Reply saved = parse_reply(upload.receive_reply());
  EXPECT_EQ(saved.status, 200) << saved.body;
  EXPECT_GT(Clock::now() - start, 30s);

  EXPECT_EQ(parse_reply(stalled.receive_all()).summary(), R"(408 {"error":"timeout"})");
}

TEST_F(ExhaustTest, OneAddressCannotTakeEveryConnection) {
  ServeProcess server(app_data.path(), {.open_files = 1024});
  std::vector<TcpClient> idle;
  for (int index = 0; index < 1100; ++index) idle.emplace_back(server.port(), "127.0.0.1").send("GET / HTTP/1.1\r\n");

  TcpClient other(server.port(), "127.0.0.2");
  other.send("GET /health HTTP/1.1\r\nhost: 127.0.0.1\r\nconnection: close\r\n\r\n");
  EXPECT_EQ(parse_reply(other.receive_all()).status, 200);
}

}  // namespace
}  // namespace vendalune::test
