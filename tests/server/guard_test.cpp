// What a device on the Wi-Fi, or a site that the PC's browser visits, can make the server do without signing in.
#include "http/host.h"
#include "support/app.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

using namespace std::chrono_literals;

class GuardTest : public App {
 protected:
  /// A server that waits for a stalled body no longer than this, so that a test which wrongly waits fails soon.
  GuardTest() { start({.client = 3s, .body_stall = 3s}); }

  /// The head alone, with its body still to come; gives the reply that the server sends before it.
  Reply head_only(std::string_view method, std::string_view target, std::string_view extra_headers) const {
    TcpClient client(port());
    client.send(
        fmt::format("{} {} HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\n"
                    "content-length: 1000\r\n{}\r\n",
                    method, target, extra_headers));
    return parse_reply(client.receive_all());
  }

  Reply exchange(std::string_view head, std::string_view body = "") const {
    TcpClient client(port());
    client.send(fmt::format("{}content-length: {}\r\nconnection: close\r\n\r\n{}", head, body.size(), body));
    return parse_reply(client.receive_all());
  }
};

TEST_F(GuardTest, ARefusedHeadIsAnsweredBeforeItsBody) {
  const std::string staff = fmt::format("cookie: {}\r\n", cookie_of(Role::Staff));
  const std::string cleaner = fmt::format("cookie: {}\r\n", cookie_of(Role::Cleaner));
  const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
      {"POST", "/api/bookings", "", R"(401 {"error":"login"})"},
      {"POST", "/api/report/prepare", "", R"(401 {"error":"login"})"},
      {"PUT", "/api/settings", "", R"(401 {"error":"login"})"},
      {"POST", "/api/users", staff, R"(403 {"error":"forbidden"})"},
      {"POST", "/api/bookings", cleaner, R"(403 {"error":"forbidden"})"},
      {"POST", "/api/setup", "", R"(409 {"error":"already_set_up"})"},
  };
  for (const auto& [method, target, headers, reply] : cases) {
    EXPECT_EQ(head_only(method, target, headers).summary(), reply) << method << " " << target;
  }
  EXPECT_EQ(head_only("POST", "/api/login", "").summary(), R"(408 {"error":"timeout"})")
      << "an open route waits for the body that it needs, until it stalls";
}

TEST_F(GuardTest, AHeadThatPassesGetsItsBodyReadAndJudged) {
  TcpClient client(port());
  const std::string body = R"({"lang":"de"})";
  client.send(
      fmt::format("POST /api/lang HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\nexpect: 100-continue\r\n"
                  "content-type: application/json\r\ncontent-length: {}\r\nconnection: close\r\n\r\n",
                  body.size()));
  std::this_thread::sleep_for(100ms);
  client.send(body);
  const std::string replies = client.receive_all();
  EXPECT_THAT(replies, StartsWith("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"));
  EXPECT_THAT(replies, testing::EndsWith(R"({"ok":true,"lang":"de"})"));

  const std::string signed_in = fmt::format("cookie: {}\r\n", cookie_of(Role::Owner));
  EXPECT_EQ(
      exchange("POST /api/me/password HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\n" +
                   signed_in,
               std::string(70'000, ' '))
          .summary(),
      R"(413 {"error":"payload_too_large"})");
}

TEST_F(GuardTest, AGoAheadNeverComesBeforeARefusalNorForABodyThatIsHere) {
  const std::string staff = fmt::format("cookie: {}\r\n", cookie_of(Role::Staff));
  const std::string body = R"({"lang":"de"})";
  const std::tuple<std::string, std::string, bool, std::string> cases[] = {
      {"/api/users", staff, true, "HTTP/1.1 403 Forbidden\r\n"},
      {"/api/bookings", "", true, "HTTP/1.1 401 Unauthorized\r\n"},
      {"/api/users", staff, false, "HTTP/1.1 403 Forbidden\r\n"},
      {"/api/lang", "", true, "HTTP/1.1 200 OK\r\n"},
      {"/api/lang", "", false, "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"},
  };
  const std::string before = dump();
  for (const auto& [target, headers, body_with_head, start] : cases) {
    TcpClient client(port());
    client.send(fmt::format(
        "POST {} HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\nexpect: 100-continue\r\ncontent-type: application/json\r\n"
        "{}content-length: {}\r\nconnection: close\r\n\r\n{}",
        target, headers, body.size(), body_with_head ? body : ""));
    if (!body_with_head) {
      std::this_thread::sleep_for(100ms);
      client.send(body);
    }
    EXPECT_THAT(client.receive_all(), StartsWith(start)) << target << " " << body_with_head;
  }
  EXPECT_EQ(dump(), before);
}

TEST_F(GuardTest, OnlyOurOwnHostNamesAreServed) {
  const std::string before = dump();
  const std::string setup = R"({"property_name":"Mine","name":"Eve","login":"eve","password":"correct horse"})";
  const std::string misdirected = "421 This server answers only to its IP address or to localhost.";
  const std::pair<std::string, std::string> foreign[] = {
      {"host: rebind.attacker.example\r\n", "POST /api/setup"},
      {"host: rebind.attacker.example:52780\r\norigin: http://rebind.attacker.example:52780\r\n", "POST /api/login"},
      {"host: 127.0.0.1\r\norigin: http://rebind.attacker.example\r\n", "POST /api/setup"},
      {"host: 127.0.0.1:52780\r\norigin: http://127.0.0.1:52781\r\n", "PUT /api/settings"},
      {"host: 127.0.0.1\r\norigin: null\r\n", "POST /api/lang"},
      {"host: localhost.attacker.example\r\n", "GET /login"},
      {"host: 127.0.0.1\r\nhost: evil.example\r\n", "GET /health"},
      {"", "GET /app.js"},
      // The host of a target in absolute form is the one that counts.
      {fmt::format("host: 127.0.0.1:{}\r\n", port()), fmt::format("GET http://evil.example:{}/health", port())},
      {"host: 127.0.0.1\r\n", "POST http://rebind.attacker.example/api/setup"},
      {"host: 127.0.0.1\r\n", "GET HTTP://Evil.Example/app.js"},
      {"host: 127.0.0.1\r\n", "GET https://evil.example/health"},
      {"host: 127.0.0.1\r\n", "POST HTTPS://rebind.attacker.example/api/setup"},
      {"host: 127.0.0.1\r\n", "GET http://user@127.0.0.1/health"},
      {"host: 127.0.0.1\r\n", "GET http:///health"},
      {"host: localhost\r\norigin: http://localhost\r\n", "POST http://127.0.0.1/api/lang"},
      {"host: 127.0.0.1\r\nhost: 127.0.0.1\r\n", "GET http://127.0.0.1/health"},
  };
  for (const auto& [headers, request] : foreign) {
    const std::string head =
        fmt::format("{} HTTP/1.1\r\n{}x-vd: 1\r\ncontent-type: application/json\r\n", request, headers);
    const Reply reply = exchange(head, request.starts_with("GET") ? "" : setup);
    EXPECT_EQ(reply.summary(), misdirected) << headers << request;
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff");
  }
  EXPECT_EQ(dump(), before);

  for (const char* host : {"127.0.0.1", "localhost", "LocalHost:52780", "[::1]", "[::1]:8080", "192.168.1.50",
                           "192.168.1.50:52780", "[fe80::1:2]"}) {
    const Reply page = exchange(fmt::format("GET /login HTTP/1.1\r\nhost: {}\r\n", host));
    EXPECT_EQ(page.status, 200) << host;
    const Reply api = exchange(fmt::format("POST /api/lang HTTP/1.1\r\nhost: {0}\r\norigin: http://{0}\r\nx-vd: 1\r\n"
                                           "content-type: application/json\r\n",
                                           host),
                               R"({"lang":"ko"})");
    EXPECT_EQ(api.summary(), R"(200 {"ok":true,"lang":"ko"})") << host;
    for (const char* scheme : {"http", "https"}) {
      const Reply absolute =
          exchange(fmt::format("GET {}://{}/login HTTP/1.1\r\nhost: evil.example\r\n", scheme, host));
      EXPECT_EQ(absolute.status, 200) << scheme << " " << host;
    }
  }
  EXPECT_EQ(exchange("GET http://127.0.0.1/health HTTP/1.1\r\n").status, 200) << "no Host line at all";
}

TEST(HostNameTest, IsAnIpAddressOrLocalhost) {
  for (const char* host : {"127.0.0.1", "0.0.0.0", "255.255.255.255:65535", "localhost:1", "[::]", "[1::]", "[::1]:80",
                           "[2001:db8::8:800:200c:417a]", "[::ffff:192.168.1.1]", "[1:2:3:4:5:6:7:8]"}) {
    EXPECT_TRUE(is_own_host(host)) << host;
  }
  for (const char* host : {"", "example.com", "localhost.", "127.0.0.1.nip.io", "127.1", "256.0.0.1", "01.2.3.4",
                           "1.2.3.4:", "1.2.3.4:65536", "1.2.3.4:+80", "::1", "[::1", "[::1]x", "[1:2:3:4:5:6:7:8:9]",
                           "[1::2::3]", "[fe80::1%25eth0]", "[::1.2.3]", "[1.2.3.4::]", "[12345::]"}) {
    EXPECT_FALSE(is_own_host(host)) << host;
  }
}

}  // namespace
}  // namespace vendalune::test
