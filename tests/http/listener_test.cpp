/*
 * Starts a listener on the loopback address, sends it hand-written bytes over TCP and compares the
 * replies. The fixture and the listener share one scripted service, so a test can see how far a
 * request has got and hold its reply back. A test that asks for "/wait" acquires `entered` to know
 * that the handler is running, and later releases `let_go` so that it can return. The tests of
 * addresses, request targets and cookies call the helpers directly, without a socket.
 */
#include "http/listener.h"

#include <future>
#include <semaphore>

#include "support/app.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

using namespace std::chrono_literals;
using testing::EndsWith;

// The limit is inclusive: the ten bytes "0123456789" are read, while two chunks of six make twelve
// and stay unread.
constexpr std::size_t READ_LIMIT = 10;

/// Repeats the request, asking for its body first. "/wait" holds its reply until the test lets it go,
/// "/refuse" turns down the head, and the body of "/early" comes before sign-in.
class Echo : public Service {
 public:
  Response answer_at_once(const Request& head) override {
    if (head.path == "/now") return {.body = std::string("now")};
    return {HttpStatus::Continue};
  }
  std::size_t body_limit(const Request&) override { return READ_LIMIT; }
  bool is_body_before_sign_in(const Request& head) override { return head.path == "/early"; }

  Response respond(const Request& request) override {
    if (request.path == "/refuse") return {.status = HttpStatus::Unauthorized, .body = std::string("no")};
    // A head whose body is still incomplete comes here first; Continue asks for the body, and the
    // request then comes again as a whole. When the body arrives along with the head, this step is
    // skipped and the counter stays as it was.
    if (!request.is_whole) {
      heads_judged.fetch_add(1);
      return {.status = HttpStatus::Continue};
    }
    if (request.path == "/wait") {
      entered.release();
      let_go.acquire();
    }
    return {.body = fmt::format("[{} {} {}]", request.path, request.query, request.body.value_or("unread"))};
  }

  std::counting_semaphore<> entered{0};
  std::counting_semaphore<> let_go{0};
  /// Requests whose head came without the whole body.
  std::atomic<int> heads_judged{0};
};

class ListenerTest : public testing::Test {
 protected:
  /// The defaults are so long that a test which wrongly waits for them fails.
  void listen(ListenerLimits limits = {.client = 1h, .stop = 1h}) {
    // The first call asks for port 0, for which the system picks a free port; the pick is kept, so
    // a later call binds the same one. The new listener is bound before the old one is replaced,
    // so the old one must be reset first.
    listener = must(Listener::bind({"127.0.0.1", port}, limits));
    port = listener->local_address().port;
    listener->serve(echo);
  }

  TcpClient begin(std::string_view bytes) const {
    TcpClient client(port);
    client.send(bytes);
    return client;
  }

  std::string exchange(std::string_view bytes) const {
    TcpClient client = begin(bytes);
    // Tells the server that no further request follows. Otherwise the connection could stay open
    // for the next one, and `receive_all` would go on waiting under a limit of an hour.
    client.finish_sending();
    return client.receive_all();
  }

  /// The body follows its head a moment later, so that it has to find room.
  std::string send_body_late(std::string_view path, std::string_view body) const {
    TcpClient client = begin(fmt::format("POST {} HTTP/1.1\r\ncontent-length: {}\r\n\r\n", path, body.size()));
    std::this_thread::sleep_for(100ms);
    client.send(body);
    client.finish_sending();
    return client.receive_all();
  }

  std::vector<TcpClient> stall(int count) const {
    // Three states in turn: nothing sent, half a head, and a whole head with four of its nine body
    // bytes. The index modulo three therefore tells what a client has sent: clients 2, 5 and 8
    // have begun a body.
    constexpr std::array beginnings{"", "GET / HTTP/1.1\r\nho", "POST / HTTP/1.1\r\ncontent-length: 9\r\n\r\nhalf"};
    std::vector<TcpClient> clients;
    clients.reserve(count);
    for (int index = 0; index < count; ++index) clients.push_back(begin(beginnings.at(index % beginnings.size())));
    return clients;
  }

  std::shared_ptr<Echo> echo = std::make_shared<Echo>();
  std::unique_ptr<Listener> listener;
  std::uint16_t port = 0;
};

TEST_F(ListenerTest, SpeaksHttp) {
  listen();
  const std::string post = "POST /p HTTP/1.1\r\n";
  // An expected reply is the status, a space and the body. The target "/a%20?b=1?2" is split at
  // its first question mark and not decoded, which gives "/a%20" and "b=1?2".
  const std::pair<std::string, std::string> cases[] = {
      {"GET /a%20?b=1?2 HTTP/1.1\r\n\r\n", "200 [/a%20 b=1?2 ]"},
      {"GET http://host?b HTTP/1.1\r\n\r\n", "200 [/ b ]"},
      {"HEAD / HTTP/1.1\r\n\r\n", "200 "},
      {"GET /now HTTP/1.1\r\n\r\n", "200 now"},
      {post + "content-length: 10\r\n\r\n0123456789", "200 [/p  0123456789]"},
      {post + "transfer-encoding: chunked\r\n\r\n2\r\nab\r\n1\r\nc\r\n0\r\n\r\n", "200 [/p  abc]"},
      {post + "transfer-encoding: chunked\r\n\r\n6\r\n012345\r\n6\r\n012345\r\n0\r\n\r\n", "200 [/p  unread]"},
      {post + "transfer-encoding: chunked\r\n\r\n1;" + std::string(100'000, 'x') + "\r\na\r\n0\r\n\r\n",
       "200 [/p  unread]"},
      // Half a request is no request: the handler never sees it, and the body is refused as unreadable.
      {post + "content-length: 9\r\n\r\nbroken", "413 "},
      {post + "transfer-encoding: chunked\r\n\r\n5\r\nab", "413 "},
      {post + "content-length: 3000000\r\n\r\n" + std::string(3'000'000, 'x'), "200 [/p  unread]"},
      // A length that is no plain number is refused, rather than read as some number or as none, as RFC 9112 has
      // it: a proxy in front that read it otherwise would take the rest for another request.
      {post + "content-length: 12x\r\n\r\n", "400 "},
      {post + "content-length: +13\r\n\r\n0123456789abc", "400 "},
      {"\x16\x03\x01\xFF garbage\r\n\r\n", "400 "},
      {"GET / HTTP/1.1\r\nx: " + std::string(100'000, 'x') + "\r\n\r\n", "431 "},
  };
  for (const auto& [request, reply] : cases) {
    EXPECT_EQ(parse_reply(exchange(request)).summary(), reply) << request.substr(0, 80);
  }
}

TEST_F(ListenerTest, OneConnectionCarriesManyRequests) {
  listen();
  // Both requests leave in one write, so the second head follows directly on the single body byte
  // "x" and must not be taken for body.
  const std::string replies = exchange(
      "POST /1 HTTP/1.1\r\nexpect: 100-continue\r\ncontent-length: 1\r\n\r\nx"
      "GET /2 HTTP/1.1\r\n\r\n");
  EXPECT_THAT(replies, StartsWith("HTTP/1.1 200 OK\r\n")) << "the body is here: no go-ahead";
  EXPECT_THAT(replies, HasSubstr("[/1  x]HTTP/1.1 200 OK"));
  EXPECT_THAT(replies, EndsWith("[/2  ]"));
}

TEST_F(ListenerTest, AGoAheadIsSentOnlyForABodyThatIsStillToComeAndOnlyOnceTheHeadHasPassed) {
  listen();
  // The columns are path, HTTP version, the body bytes sent with the head, those sent later, and
  // how the replies must begin. With "a" and then "bc", part of the body is already here, so no
  // interim reply is due, although the head is still judged without the whole.
  const std::tuple<const char*, const char*, const char*, const char*, std::string> cases[] = {
      {"/p", "1.1", "", "abc", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"},
      {"/p", "1.1", "abc", "", "HTTP/1.1 200 OK\r\n"},
      {"/p", "1.1", "a", "bc", "HTTP/1.1 200 OK\r\n"},
      // An HTTP/1.0 client may not know the interim reply, and sends its body anyway.
      {"/p", "1.0", "", "abc", "HTTP/1.1 200 OK\r\n"},
      {"/refuse", "1.1", "", "abc", "HTTP/1.1 401 Unauthorized\r\n"},
      {"/refuse", "1.1", "abc", "", "HTTP/1.1 401 Unauthorized\r\n"},
  };
  for (const auto& [path, version, with_head, later, start] : cases) {
    // Read before the request leaves: read later, it might already count this head, and the wait
    // below would never end.
    const int judged = echo->heads_judged;
    TcpClient client = begin(fmt::format("POST {} HTTP/{}\r\nexpect: 100-continue\r\ncontent-length: 3\r\n\r\n{}", path,
                                         version, with_head));
    // The rest of the body leaves once the head has been judged without it.
    while (path == std::string_view("/p") && *later && echo->heads_judged == judged) std::this_thread::yield();
    client.send(later);
    client.finish_sending();
    const std::string replies = client.receive_all();
    EXPECT_THAT(replies, StartsWith(start)) << path << " " << version << " " << with_head;
    EXPECT_THAT(replies, EndsWith(path == std::string_view("/p") ? "[/p  abc]" : "no")) << path << " " << with_head;
  }
}

TEST_F(ListenerTest, NoFieldBeforeOrAfterTheBodyIsTooLongForAnAnswer) {
  listen();
  for (const char* start : {"GET / HTTP/1.1\r\n", "POST / HTTP/1.1\r\ntransfer-encoding: chunked\r\n\r\n0\r\n"}) {
    // The lengths straddle 65,536, and the filler stands once as a field's value and once as its
    // name. Status 0 would mean that no reply came.
    for (std::size_t length = 65'500; length < 65'560; ++length) {
      const std::string filler(length, 'x');
      EXPECT_NE(parse_reply(exchange(fmt::format("{}x:{}\r\n\r\n", start, filler))).status, 0);
      EXPECT_NE(parse_reply(exchange(fmt::format("{}{}:\r\n\r\n", start, filler))).status, 0);
    }
  }
}

TEST_F(ListenerTest, ABodyWaitsForRoomAndIsTurnedAwayWhenNoneComesInTime) {
  listen({.client = 1s, .stop = 1h, .body_room = 16});
  TcpClient holding = begin("POST /wait HTTP/1.1\r\ncontent-length: 9\r\n\r\n");
  std::this_thread::sleep_for(100ms);
  holding.send("123456789");
  // From here on a running handler holds the body, so its room stays taken until `let_go` is
  // released.
  echo->entered.acquire();
  ASSERT_EQ(echo->heads_judged, 1) << "the body came after its head, and found room";

  EXPECT_EQ(parse_reply(exchange("POST /late HTTP/1.1\r\ncontent-length: 5\r\n\r\n")).summary(), "503 ");
  EXPECT_THAT(send_body_late("/small", "abc"), EndsWith("[/small  abc]")) << "what fits in the room left is served";

  echo->let_go.release();
  EXPECT_THAT(holding.receive_all(), EndsWith("[/wait  123456789]"));
  EXPECT_THAT(send_body_late("/later", "12345"), EndsWith("[/later  12345]"));
}

TEST_F(ListenerTest, ABodyIsGivenUpByItsPaceNotByItsAge) {
  listen({.client = 200ms,
          .stop = 1h,
          .body_stall = 400ms,
          .body_grace = 300ms,
          .body_rate = 20,
          .body_before_sign_in = 300ms});
  struct Case {
    std::string_view path;
    std::chrono::milliseconds gap;
    std::size_t bytes;
    std::string reply;
  };
  // A byte every 40 ms makes 25 a second, above the rate of 20, so "/steady" is served although
  // its 400 ms exceed the client limit of 200 ms. "/dripping" sends 5 a second and fails on its
  // rate, as its gaps of 200 ms are below the stall limit of 400 ms. "/stalled" sends five bytes
  // at once and then nothing. "/early" keeps the steady pace, but needs 400 ms where 300 ms are
  // allowed before sign-in.
  const Case cases[] = {
      {"/steady", 40ms, 10, "200 [/steady  0123456789]"},
      {"/dripping", 200ms, 10, R"(408 )"},
      {"/stalled", 0ms, 5, R"(408 )"},
      {"/early", 40ms, 10, R"(408 )"},
  };
  std::vector<std::future<std::string>> replies;
  for (const Case& body : cases) {
    // `cases` is declared before `replies` and so outlives the tasks that refer to it: a future
    // from std::async waits for its task when destroyed.
    replies.push_back(std::async(std::launch::async, [&] {
      TcpClient client = begin(fmt::format("POST {} HTTP/1.1\r\ncontent-length: 10\r\n\r\n", body.path));
      for (std::size_t sent = 0; sent < body.bytes; ++sent) {
        std::this_thread::sleep_for(body.gap);
        client.send(std::string(1, static_cast<char>('0' + sent)));
      }
      return parse_reply(client.receive_all()).summary();
    }));
  }
  for (std::size_t index = 0; index < replies.size(); ++index) {
    EXPECT_EQ(replies[index].get(), cases[index].reply) << cases[index].path;
  }
}

TEST_F(ListenerTest, StalledClientsAndSlowHandlersDelayNobody) {
  listen();
  const auto stalled = stall(600);
  TcpClient slow = begin("GET /wait HTTP/1.0\r\n\r\n");
  echo->entered.acquire();

  EXPECT_THAT(exchange("GET /next HTTP/1.1\r\n\r\n"), EndsWith("[/next  ]"));
  echo->let_go.release();
}

TEST_F(ListenerTest, StalledClientsAreTimedOutButASlowHandlerIsNot) {
  listen({.client = 1s, .body_stall = 1s});
  TcpClient slow = begin("GET /wait HTTP/1.0\r\n\r\n");
  echo->entered.acquire();

  // A body that has begun is told why it was given up.
  auto stalled = stall(600);
  // Clients in the first two states never completed a head, so they are closed without a reply,
  // which `parse_reply` gives as status 0.
  for (std::size_t index = 0; index < stalled.size(); ++index) {
    EXPECT_EQ(parse_reply(stalled[index].receive_all()).status, index % 3 == 2 ? 408 : 0) << index;
  }

  echo->let_go.release();
  EXPECT_THAT(slow.receive_all(), EndsWith("[/wait  ]"));
}

TEST_F(ListenerTest, StoppingClosesIdleConnectionsAndFinishesTheOthers) {
  listen();
  TcpClient idle = begin("");
  TcpClient busy = begin("GET /wait HTTP/1.1\r\n\r\n");
  echo->entered.acquire();

  // Stopping blocks until the busy request is done, so it needs a thread of its own. The future
  // must be kept: a discarded one would wait right here, before `let_go` is released below.
  const auto stopping = std::async(std::launch::async, [&] { listener.reset(); });
  EXPECT_EQ(idle.receive_all(), "");
  echo->let_go.release();
  EXPECT_THAT(busy.receive_all(), EndsWith("[/wait  ]"));
}

TEST_F(ListenerTest, StoppingDoesNotWaitForAHandlerThatHangs) {
  listen({.stop = 50ms});
  TcpClient busy = begin("GET /wait HTTP/1.1\r\n\r\n");
  echo->entered.acquire();

  listener.reset();

  EXPECT_EQ(busy.receive_all(), "");
  echo->let_go.release();
  // The task owns what is left of the listener, so the sanitizers get to see that being destroyed.
  while (echo.use_count() > 1) std::this_thread::yield();
}

TEST_F(ListenerTest, ThePortIsNeverSharedAndIsFreeAgainAtOnce) {
  listen();
  EXPECT_THAT(Listener::bind({"127.0.0.1", port}).error().text, StartsWith(fmt::format("bind 127.0.0.1:{}: ", port)));

  // The server closes first, which leaves its end of the connection lingering in the system.
  begin("GET / HTTP/1.0\r\n\r\n").receive_all();
  listener.reset();
  listen();
  EXPECT_THAT(exchange("GET / HTTP/1.1\r\n\r\n"), EndsWith("[/  ]"));
}

TEST(AddressTest, OnlyPrivateNetworksAreOfferedToPhones) {
  for (const char* ip : {"10.0.0.1", "172.16.0.1", "172.31.255.254", "192.168.1.20"}) EXPECT_TRUE(is_private_ipv4(ip));
  for (const char* ip : {"172.15.0.1", "172.32.0.1", "203.0.113.5", "100.64.0.1"}) EXPECT_FALSE(is_private_ipv4(ip));
}

TEST(RequestTargetTest, TheHostOfAnAbsoluteTargetTakesThePlaceOfHost) {
  const std::tuple<std::string_view, Headers, std::string> cases[] = {
      {"/a?b", {{"host", "127.0.0.1"}}, "/a b 127.0.0.1"},
      {"http://evil.example:8080/a?b?c", {{"host", "127.0.0.1"}}, "/a b?c evil.example:8080"},
      {"HTTP://Evil.Example?b", {}, "/ b Evil.Example"},
      {"http://u@127.0.0.1", {{"x", "1"}}, "/  u@127.0.0.1"},
      {"http:///a", {{"host", "127.0.0.1"}}, "/a  "},
      {"http://127.0.0.1/a", {{"host", "evil.example"}, {"host", "localhost"}}, "/a  127.0.0.1 127.0.0.1"},
      {"https://evil.example/a", {{"host", "127.0.0.1"}}, "/a  evil.example"},
      {"Https://127.0.0.1:8443?q", {}, "/ q 127.0.0.1:8443"},
      {"/https://evil.example/a", {{"host", "127.0.0.1"}}, "/https://evil.example/a  127.0.0.1"},
  };
  for (const auto& [target, headers, expected] : cases) {
    Request request{.headers = headers};
    set_target(request, target);
    std::string seen = fmt::format("{} {}", request.path, request.query);
    for (const auto& [name, value] : request.headers) {
      if (name == "host") seen += " " + value;
    }
    EXPECT_EQ(seen, expected) << target;
  }
}

TEST(CookieTest, TheFirstOneWithAValueCounts) {
  const auto session = [](const char* value) {
    const Headers headers{{"cookie", "vds=\xFF"}, {"cookie", value}};
    return std::string(read_cookie(headers, "vds").value_or("none"));
  };
  EXPECT_EQ(session("a=1; vds = tok ; vdl=ko"), "tok");
  // A name without a value and an empty value are both skipped. The pair is cut at its first
  // equals sign only, so "vds=a=b" gives "a=b".
  EXPECT_EQ(session("vds; vds=; vds=a=b; vds=c"), "a=b");
  EXPECT_EQ(session("VDS=tok"), "none");
}

}  // namespace
}  // namespace vendalune::test
