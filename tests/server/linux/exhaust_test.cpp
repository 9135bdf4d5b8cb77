// Devices on the Wi-Fi that try to use up the PC: its memory with bodies and heads, its open files with
// connections, its room for bodies; and the PC itself, which is served at once whatever they do. The crowd comes from
// 127.0.0.2 and up, which the server treats as it would phones.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <thread>

#include "accounts/sessions.h"
#include "accounts/users.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/transaction.h"
#include "support/app.h"
#include "support/hostel.h"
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

/// From 127.0.0.2 to 127.0.0.241, then from 127.0.1.0 on, which leaves the phones the rest of 127.0.0.x.
std::string crowd_address(int index) {
  if (index < 240) return fmt::format("127.0.0.{}", 2 + index);
  return fmt::format("127.0.{}.{}", 1 + (index - 240) / 256, (index - 240) % 256);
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

/// A connection that sends nothing, from `from`, opened without waiting for the server to take it: the port is
/// chosen on connecting, for the whole pair of addresses, so that thousands a second never meet a pair that the
/// server still keeps in TIME_WAIT.
class Silent {
 public:
  Silent(std::uint16_t port, const std::string& from) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    const int yes = 1;
    setsockopt(socket_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in address{.sin_family = AF_INET};
    inet_pton(AF_INET, from.c_str(), &address.sin_addr);
    bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    address.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  Silent(Silent&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}
  Silent& operator=(Silent&&) = delete;
  ~Silent() {
    if (socket_ >= 0) close(socket_);
  }

 private:
  int socket_;
};

std::int64_t milliseconds(Clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

/// Signs the owner, or another user, in from `address`, and gives the "cookie: ..." line of that session.
std::string sign_in_from(std::uint16_t port, const char* address, std::string_view user = "o") {
  TcpClient client(port, address);
  const std::string login = fmt::format(R"({{"login":"{}","password":"correct horse"}})", user);
  client.send(post_head("/api/login", "", login.size()) + login);
  const Reply session = parse_reply(client.receive_reply());
  if (session.status != 200) throw std::runtime_error("login: " + session.summary());
  return fmt::format("cookie: {}\r\n", cut(session.header("set-cookie"), ';').before);
}

Reply get_health(std::uint16_t port) {
  TcpClient client(port);
  client.send("GET /health HTTP/1.1\r\nhost: 127.0.0.1\r\nconnection: close\r\n\r\n");
  return parse_reply(client.receive_all());
}

/// The slowest of a kind of request, and whether each was answered as it should be.
struct Worst {
  Clock::duration took{};
  int wrong_status = 0;

  void note(const Timed& answer, int expected) {
    took = std::max(took, answer.took);
    wrong_status += answer.status != expected;
  }
};

/// Clients of the crowd that ask again as soon as they are answered, each on a connection of its own, until this
/// ends; a few threads share them.
class Crowd {
 public:
  /// Each request of `request_of` may be several, pipelined: `replies` is how many replies it gets. The connections
  /// come from `addresses` addresses in turn.
  Crowd(std::uint16_t port, int count, const std::function<std::string(int)>& request_of, int replies = 1,
        int addresses = 240)
      : unanswered_addresses_(addresses), first_answers_(static_cast<std::size_t>(addresses)) {
    constexpr int THREADS = 12;
    for (int thread = 0; thread < THREADS; ++thread) {
      std::vector<std::tuple<TcpClient, std::string, int>> clients;
      for (int index = thread; index < count; index += THREADS) {
        clients.emplace_back(TcpClient(port, crowd_address(index % addresses)), request_of(index), index % addresses);
      }
      threads_.emplace_back([this, replies, clients = std::move(clients)]() mutable {
        while (!stop_) {
          for (auto& [client, request, address] : clients) client.send(request);
          for (auto& [client, request, address] : clients) {
            for (int reply = 0; reply < replies; ++reply) {
              const int status = parse_reply(client.receive_reply()).status;
              if (status > 0 && status < 600) ++answered_.at(status);
              if (status > 0 && !first_answers_[address].exchange(true)) note_first_answer();
            }
          }
        }
      });
    }
  }
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;
  ~Crowd() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

  int answered(int status) const { return answered_.at(status); }

  /// Whether every address has had an answer, and so a sign-in crowd has guessed once from each.
  bool has_gone_round() const { return unanswered_addresses_ == 0; }
  /// From the crowd's start until the last address had its first answer; only once it has gone round.
  Clock::duration first_round() const { return first_round_; }

 private:
  /// Every first answer notes the time before it is counted, so the last one's time is in when the count ends.
  void note_first_answer() {
    first_round_ = Clock::now() - start_;
    --unanswered_addresses_;
  }

  const Clock::time_point start_ = Clock::now();
  std::atomic<int> unanswered_addresses_;
  std::vector<std::atomic<bool>> first_answers_;
  std::atomic<Clock::duration> first_round_{};
  std::atomic<bool> stop_ = false;
  /// By status.
  std::array<std::atomic<int>, 600> answered_{};
  std::vector<std::thread> threads_;
};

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

TEST_F(ExhaustTest, APhonesSignInFindsRoomBesideOneAddressHoldingSlowSignIns) {
  ServeProcess server(app_data.path());
  set_up(server.port());
  std::vector<TcpClient> slow;
  for (int index = 0; index < 120; ++index) {
    slow.emplace_back(server.port(), "127.0.0.2").send(post_head("/api/login", "", 8 << 10) + "{");
  }
  // They have found room, or wait for it.
  std::this_thread::sleep_for(500ms);

  TcpClient phone(server.port(), "127.0.0.200");
  const std::string login = R"({"login":"o","password":"correct horse"})";
  const auto start = Clock::now();
  phone.send(post_head("/api/login", "", login.size()));
  std::this_thread::sleep_for(40ms);
  phone.send(login);
  const Reply session = parse_reply(phone.receive_reply());
  const auto took = Clock::now() - start;
  EXPECT_EQ(session.status, 200) << session.body;
  EXPECT_LT(took, 1s) << milliseconds(took) << " ms";
}

TEST_F(ExhaustTest, OneSignedInAddressHoldingLargeBodiesHoldsUpNeitherAPhoneNorThePc) {
  ServeProcess server(app_data.path());
  const std::string pc_cookie = set_up(server.port());
  const std::string phone_cookie = sign_in_from(server.port(), "127.0.0.200");
  std::vector<TcpClient> large;
  for (int index = 0; index < 30; ++index) {
    large.emplace_back(server.port(), "127.0.0.2").send(post_head("/api/bookings", pc_cookie, 1 << 20) + "{");
  }
  std::this_thread::sleep_for(500ms);

  const std::string small = fmt::format(R"({{"name":"{}"}})", std::string(34, 'p'));
  ASSERT_EQ(small.size(), 45);
  // A group's booking of many beds is as large.
  std::string large_write = R"({"name":"From the PC"})";
  large_write.resize(1 << 20, ' ');
  const std::tuple<const char*, const std::string*, const std::string*> writers[] = {
      {"127.0.0.200", &phone_cookie, &small}, {"127.0.0.1", &pc_cookie, &large_write}};
  for (const auto& [from, cookie, body] : writers) {
    SCOPED_TRACE(from);
    TcpClient writer(server.port(), from);
    const Timed write = post_late(writer, "/api/channels", *cookie, *body);
    EXPECT_EQ(write.status, 201);
    EXPECT_LT(write.took, 1s) << milliseconds(write.took) << " ms";
  }
}

TEST_F(ExhaustTest, APhoneOnASlowLinkKeepsItsConnectionWhileACrowdOpensNewOnes) {
  ServeProcess server(app_data.path(), {.open_files = 1024});
  std::atomic<bool> flooding = true;
  std::atomic<int> opened = 0;
  std::vector<std::thread> flood;
  // As fast as the server takes them: a faster flood only fills the queue of the listening socket, whose overflow
  // the system drops before we see it, the crowd's and the phone's alike.
  constexpr int threads = 4;
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer slows the listener's taking of connections to about a third.
  constexpr int connections_a_second = 2'000;
#else
  constexpr int connections_a_second = 6'000;
#endif
  constexpr auto pause = std::chrono::microseconds(threads * 1'000'000 / connections_a_second);
  for (int thread = 0; thread < threads; ++thread) {
    flood.emplace_back([&, thread] {
      std::deque<Silent> held;
      auto next = Clock::now();
      for (int index = thread; flooding; index += threads) {
        held.emplace_back(server.port(), crowd_address(index % 240));
        opened.fetch_add(1);
        if (held.size() > 240) held.pop_front();
        std::this_thread::sleep_until(next += pause);
      }
    });
  }
  std::this_thread::sleep_for(300ms);

  const std::string head = "GET /health HTTP/1.1\r\nhost: 127.0.0.1\r\n\r\n";
  int answered = 0;
  constexpr int tries = 3;
  for (int attempt = 0; attempt < tries; ++attempt) {
    TcpClient phone(server.port(), "127.0.0.250");
    for (std::size_t piece = 0; piece < 4; ++piece) {
      if (piece > 0) std::this_thread::sleep_for(400ms);
      phone.send(std::string_view(head).substr(piece * head.size() / 4, head.size() / 4 + (piece == 3 ? 4 : 0)));
    }
    answered += parse_reply(phone.receive_reply()).status == 200 ? 1 : 0;
  }
  const auto start = Clock::now();
  const int before = opened;
  std::this_thread::sleep_for(200ms);
  const double rate = (opened - before) / std::chrono::duration<double>(Clock::now() - start).count();
  flooding = false;
  for (std::thread& thread : flood) thread.join();
  EXPECT_EQ(answered, tries) << "while the crowd opened " << static_cast<int>(rate) << " connections a second, "
                             << opened.load();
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

TEST_F(ExhaustTest, AnonymousSignInsInALoopHoldUpNeitherThePcNorASignedInPhone) {
  ServeProcess server(app_data.path());
  const std::string pc_cookie = set_up(server.port());
  const std::string login = R"({"login":"o","password":"correct horse"})";
  const std::string login_request = post_head("/api/login", "", login.size()) + login;
  TcpClient phone(server.port(), "127.0.0.250");
  phone.send(login_request);
  const Reply phone_session = parse_reply(phone.receive_reply());
  ASSERT_EQ(phone_session.status, 200) << phone_session.body;
  const std::string phone_cookie = fmt::format("cookie: {}\r\n", cut(phone_session.header("set-cookie"), ';').before);

  TcpClient pc(server.port());
  TcpClient pc_login(server.port());

  // Every address has its own guesses, and gets five failures before it is locked.
  const Crowd crowd(server.port(), 600, [](int index) {
    const std::string guess = fmt::format(R"({{"login":"guest{}","password":"a wrong guess"}})", index);
    return post_head("/api/login", "", guess.size()) + guess;
  });
  // Until the listener has taken all of them in, which a sanitizer slows down.
  std::this_thread::sleep_for(1s);
  Worst pc_me;
  Worst phone_me;
  Worst pc_sign_in;
  for (const auto end = Clock::now() + 4s; Clock::now() < end;) {
    pc_me.note(ask(pc, signed_in_get("/api/me", pc_cookie)), 200);
    phone_me.note(ask(phone, signed_in_get("/api/me", phone_cookie)), 200);
    pc_sign_in.note(ask(pc_login, login_request), 200);
    std::this_thread::sleep_for(50ms);
  }
  const int guesses = crowd.answered(401);

  for (const auto& [name, worst] :
       {std::pair{"PC's /api/me", pc_me}, {"phone's /api/me", phone_me}, {"PC's sign-in", pc_sign_in}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(worst.wrong_status, 0);
    EXPECT_LT(worst.took, 500ms);
  }
  EXPECT_GT(guesses, 50) << "the crowd was hashing all along";
  EXPECT_LT(guesses, 1200) << "no address was locked yet";
}

/// The owner adds a user with the owner's password, so that each device of a test may sign in as a user of its own.
void add_user(std::uint16_t port, const std::string& owner_cookie, std::string_view login, std::string_view role) {
  TcpClient pc(port);
  const std::string user =
      fmt::format(R"({{"name":"{0}","login":"{0}","role":"{1}","password":"correct horse"}})", login, role);
  pc.send(post_head("/api/users", owner_cookie, user.size()) + user);
  const Reply added = parse_reply(pc.receive_reply());
  if (added.status != 201 && added.status != 200) throw std::runtime_error("add user: " + added.summary());
}

std::string sign_in_request(std::string_view login) {
  const std::string body = fmt::format(R"({{"login":"{}","password":"correct horse"}})", login);
  return post_head("/api/login", "", body.size()) + body;
}

/// Each connection of the crowd guesses a password of its own login, in a loop.
std::string guess(int index) {
  const std::string body = fmt::format(R"({{"login":"guest{}","password":"a wrong guess"}})", index);
  return post_head("/api/login", "", body.size()) + body;
}

struct SignInCrowdCase {
  int cores;
  int addresses;
  int connections;
  /// Whether a newcomer's sign-in is measured too, which waits for the crowd's first round.
  bool signs_in;
};

class SignInCrowdTest : public ExhaustTest, public testing::WithParamInterface<SignInCrowdCase> {};

TEST_P(SignInCrowdTest, NewcomersGetThePageTheEndOfTheirSessionAndSoonTheirSignIn) {
  const auto [cores, addresses, connections, signs_in] = GetParam();
  ServeProcess server(app_data.path(), {.cores = cores});
  const std::string pc_cookie = set_up(server.port());
  add_user(server.port(), pc_cookie, "p", "staff");
  const std::string ended = sign_in_from(server.port(), "127.0.0.251", "p");
  {
    TcpClient phone(server.port(), "127.0.0.251");
    ASSERT_EQ(ask(phone, post_head("/api/logout", ended, 0)).status, 200);
  }
  TcpClient pc(server.port());

  const Crowd crowd(server.port(), connections, guess, 1, addresses);
  // Until the listener has taken all of them in, which a sanitizer slows down.
  std::this_thread::sleep_for(1s);
  Worst page;
  Worst refusal;
  Worst pc_me;
  Worst pc_sign_in;
  Worst sign_in_in_first_round;
  Worst sign_in_after;
  int signed_in_after = 0;
  int round = 0;
  const auto start = Clock::now();
  // A round on one core takes some seconds: the bound keeps a server that never gets round from hanging the test.
  const auto give_up = start + 60s;
  auto end = signs_in ? give_up : start + 3s;
  while (Clock::now() < end) {
    TcpClient fresh_page(server.port(), "127.0.0.250");
    page.note(ask(fresh_page, "GET /login HTTP/1.1\r\nhost: 127.0.0.1\r\n\r\n"), 200);
    TcpClient fresh_refusal(server.port(), "127.0.0.251");
    refusal.note(ask(fresh_refusal, signed_in_get("/api/me", ended)), 401);
    pc_me.note(ask(pc, signed_in_get("/api/me", pc_cookie)), 200);
    // Now and then, as its hashes would slow the crowd's round down.
    if (++round % 4 == 0) pc_sign_in.note(ask(pc, sign_in_request("p")), 200);
    if (signs_in) {
      const bool gone_round = crowd.has_gone_round();
      TcpClient newcomer(server.port(), "127.0.0.252");
      const Timed sign_in = ask(newcomer, sign_in_request("p"));
      (gone_round ? sign_in_after : sign_in_in_first_round).note(sign_in, 200);
      signed_in_after += gone_round;
      if (gone_round && end == give_up) end = Clock::now() + 2s;
    }
    std::this_thread::sleep_for(50ms);
  }
  const int guesses = crowd.answered(401);
  for (const auto& [name, worst] : {std::pair{"page_ms", page},
                                    {"refusal_ms", refusal},
                                    {"pc_ms", pc_me},
                                    {"pc_sign_in_ms", pc_sign_in},
                                    {"sign_in_in_first_round_ms", sign_in_in_first_round},
                                    {"sign_in_after_ms", sign_in_after}}) {
    RecordProperty(name, std::to_string(milliseconds(worst.took)));
  }
  if (crowd.has_gone_round()) RecordProperty("first_round_ms", std::to_string(milliseconds(crowd.first_round())));

  for (const auto& [name, worst] : {std::pair{"a newcomer's sign-in page", page},
                                    {"the refusal of an ended session", refusal},
                                    {"the PC's /api/me", pc_me},
                                    {"the PC's sign-in", pc_sign_in}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(worst.wrong_status, 0);
    EXPECT_LT(worst.took, 500ms) << milliseconds(worst.took) << " ms";
  }
  EXPECT_GT(guesses, 20) << "the crowd was hashing all along";
  // So that the crowd is not left waiting for its replies.
  server.kill();
  if (!signs_in) return;
  EXPECT_TRUE(crowd.has_gone_round()) << "after " << guesses << " guesses";
  EXPECT_GE(signed_in_after, 5);
  EXPECT_EQ(sign_in_in_first_round.wrong_status + sign_in_after.wrong_status, 0);
  EXPECT_LE(sign_in_in_first_round.took, crowd.first_round())
      << milliseconds(sign_in_in_first_round.took) << " ms in a first round of " << milliseconds(crowd.first_round());
  EXPECT_LT(sign_in_after.took, 1s) << milliseconds(sign_in_after.took) << " ms after a first round of "
                                    << milliseconds(crowd.first_round());
}

INSTANTIATE_TEST_SUITE_P(Crowds, SignInCrowdTest,
                         testing::Values(SignInCrowdCase{1, 240, 600, true}, SignInCrowdCase{4, 240, 600, true},
                                         SignInCrowdCase{1, 1500, 1500, false}, SignInCrowdCase{4, 1500, 1500, false}),
                         [](const auto& test) {
                           return fmt::format("{}Addresses{}Cores", test.param.addresses, test.param.cores);
                         });

TEST_F(ExhaustTest, OnOneCoreTheCrowdHashesOnePasswordAtATime) {
  ServeProcess server(app_data.path(), {.cores = 1});
  set_up(server.port());
  // The setup hashed one password, which its peak holds already; the crowd's pages and connections take the rest.
  {
    const Crowd pages(server.port(), 600,
                      [](int) { return std::string("GET /login HTTP/1.1\r\nhost: 127.0.0.1\r\n\r\n"); });
    std::this_thread::sleep_for(1s);
  }
  const std::int64_t before = server.peak_memory_kib();
  const Crowd crowd(server.port(), 600, guess);
  std::this_thread::sleep_for(2s);
  // Each hash holds 19 MiB while it runs.
  RecordProperty("growth_kib", std::to_string(server.peak_memory_kib() - before));
  EXPECT_LT(server.peak_memory_kib() - before, 19 << 10) << "beside " << crowd.answered(401) << " guesses";
  EXPECT_GT(crowd.answered(401), 20);
  server.kill();
}

/// A property of 80 rooms, each booked for every other few days of May 2030, which makes its calendar worth reading.
void furnish(const Path& app_data, std::uint16_t port, const std::string& owner_cookie) {
  Db db = must(open_db(database_path(app_data / "Vendalune")));
  std::string rooms =
      "INSERT INTO room_types(id,name,kind,base_guests,max_guests,beds_per_room,created_at,updated_at) "
      "VALUES(1,'Double','room',2,3,1,0,0);";
  for (int room = 1; room <= 80; ++room) {
    rooms += fmt::format(
        "INSERT INTO rooms(id,type_id,name,sellable,gender,created_at,updated_at) "
        "VALUES({0},1,'{0}',1,'mixed',0,0);",
        room);
  }
  must(db_exec(db, "BEGIN;" + rooms + "COMMIT;"));
  TcpClient pc(port);
  for (int room = 1; room <= 80; ++room) {
    for (int day = 1; day < 28; day += 4) {
      const std::string body = booking_body(
          {line(fmt::format("r{}", room), fmt::format("2030-05-{:02}", day), fmt::format("2030-05-{:02}", day + 2))});
      if (ask(pc, post_head("/api/bookings", owner_cookie, body.size()) + body).status != 201) {
        throw std::runtime_error("not booked");
      }
    }
  }
}

struct FloodCase {
  const char* name;
  /// What the phone asks for on each of its connections, given its cookie.
  std::string (*request)(std::string_view cookie);
  int status;
};

class SignedInFloodTest : public ExhaustTest, public testing::WithParamInterface<FloodCase> {};

TEST_P(SignedInFloodTest, OnePhonesFloodHoldsUpNeitherThePcNorAnotherPhone) {
  const FloodCase& flood = GetParam();
  ServeProcess server(app_data.path());
  const std::string pc_cookie = set_up(server.port());
  for (const char* login : {"flood", "other"}) add_user(server.port(), pc_cookie, login, "owner");
  add_user(server.port(), pc_cookie, "p", "staff");
  furnish(app_data.path(), server.port(), pc_cookie);
  // The phone is the crowd's first address.
  const std::string flood_cookie = sign_in_from(server.port(), "127.0.0.2", "flood");
  const std::string other_cookie = sign_in_from(server.port(), "127.0.0.201", "other");
  TcpClient pc(server.port());
  TcpClient other(server.port(), "127.0.0.201");
  const auto sale = [&](TcpClient& client, const std::string& cookie, int id, int round) {
    const std::string body = fmt::format(R"({{"name":"Sale {} {}"}})", id, round);
    return ask(client, fmt::format("PUT /api/channels/{} HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: "
                                   "application/json\r\n{}content-length: {}\r\n\r\n{}",
                                   id, cookie, body.size(), body));
  };
  // The last is for a write that the rules refuse once it holds the lock: its name is taken.
  std::vector<int> channels;
  for (const char* name : {"PC", "Other", "Taken"}) {
    const std::string body = fmt::format(R"({{"name":"{}"}})", name);
    pc.send(post_head("/api/channels", pc_cookie, body.size()) + body);
    const Reply created = parse_reply(pc.receive_reply());
    ASSERT_EQ(created.status, 201) << created.body;
    channels.push_back(static_cast<int>(created.json().at("id").as_int64()));
  }
  const int pc_channel = channels[0];
  const int other_channel = channels[1];

  Worst quiet;
  for (int round = 0; round < 3; ++round) {
    quiet.note(sale(pc, pc_cookie, pc_channel, round), 200);
    quiet.note(sale(other, other_cookie, other_channel, round), 200);
    quiet.note(ask(pc, sign_in_request("p")), 200);
  }
  ASSERT_EQ(quiet.wrong_status, 0);

  const Crowd phone(
      server.port(), 300, [&](int) { return flood.request(flood_cookie); }, 1, 1);
  std::this_thread::sleep_for(1s);
  Worst pc_sale;
  Worst pc_sign_in;
  Worst other_sale;
  for (int round = 3; round < 40; ++round) {
    pc_sale.note(sale(pc, pc_cookie, pc_channel, round), 200);
    other_sale.note(sale(other, other_cookie, other_channel, round), 200);
    pc_sign_in.note(ask(pc, sign_in_request("p")), 200);
    std::this_thread::sleep_for(50ms);
  }
  const int flooded = phone.answered(flood.status);
  for (const auto& [name, worst] : {std::pair{"quiet_ms", quiet},
                                    {"pc_sale_ms", pc_sale},
                                    {"other_sale_ms", other_sale},
                                    {"pc_sign_in_ms", pc_sign_in}}) {
    RecordProperty(name, std::to_string(milliseconds(worst.took)));
  }

  // A few tens of milliseconds beyond what each costs alone, even where a sanitizer makes that cost larger.
  for (const auto& [name, worst, bound] : {std::tuple{"the PC's sale", pc_sale, 100ms},
                                           {"another phone's sale", other_sale, 100ms},
                                           {"the PC's sign-in", pc_sign_in, 150ms}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(worst.wrong_status, 0);
    EXPECT_LT(worst.took, std::max<Clock::duration>(bound, quiet.took + 50ms))
        << milliseconds(worst.took) << " ms, alone at most " << milliseconds(quiet.took) << " ms";
  }
  EXPECT_GT(flooded, 50) << "the phone was served all along";
  server.kill();
}

std::string refused_write(std::string_view cookie) {
  const std::string body = R"({"name":"Taken"})";
  return post_head("/api/channels", cookie, body.size()) + body;
}

std::string calendar_read(std::string_view cookie) {
  return signed_in_get("/api/calendar?from=2030-05-01&days=62", cookie);
}

INSTANTIATE_TEST_SUITE_P(Floods, SignedInFloodTest,
                         testing::Values(FloodCase{"RefusedWrites", refused_write, 409},
                                         FloodCase{"CalendarReads", calendar_read, 200}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExhaustTest, ACrowdPipeliningPagesLeavesThePcItsFirstRequestAtOnce) {
  ServeProcess server(app_data.path());
  const std::string cookie = set_up(server.port());
  constexpr int PIPELINED = 4;
  std::string pages;
  for (int count = 0; count < PIPELINED; ++count) pages += "GET /login HTTP/1.1\r\nhost: 127.0.0.1\r\n\r\n";
  const Crowd crowd(
      server.port(), 800, [&](int) { return pages; }, PIPELINED);
  // Until each of them has been served, so that all are in and keep the server busy.
  for (const auto end = Clock::now() + 10s; crowd.answered(200) < 800 && Clock::now() < end;) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_GE(crowd.answered(200), 800);

  Worst first_request;
  for (int round = 0; round < 5; ++round) {
    TcpClient pc(server.port());
    first_request.note(ask(pc, signed_in_get("/api/me", cookie)), 200);
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(first_request.wrong_status, 0);
  EXPECT_LT(first_request.took, 500ms);
}

TEST_F(ExhaustTest, ASignedInPhoneKeepsItsConnectionsBesideHalfRequestsOfACrowdAndEndlessHeadsOfThePc) {
  constexpr int ADDRESSES = 250;
  constexpr int REQUESTS = 80;
  const char* phone_address = "127.0.0.252";
  const std::string endless_head = "GET / HTTP/1.1\r\nhost: 127.0.0.1\r\nx: " + std::string(60'000, 'x');
  for (const int pc_heads : {0, 4000}) {
    SCOPED_TRACE(fmt::format("beside {} endless heads from the PC", pc_heads));
    const TemporaryFolder data;
    ServeProcess server(data.path(), {.open_files = 1024});
    set_up(server.port());
    const std::string cookie = sign_in_from(server.port(), phone_address);
    // Its address is known once it has used its session; a browser opens the others then.
    std::array<std::optional<TcpClient>, 3> phone;
    for (auto& connection : phone) {
      connection.emplace(server.port(), phone_address);
      ASSERT_EQ(ask(*connection, signed_in_get("/api/me", cookie)).status, 200);
    }

    // Sign-ins whose bodies never come: they wait for room or for the rest of the body, within a pool task each.
    std::vector<TcpClient> bodies;
    for (int index = 0; index < 600; ++index) {
      bodies.emplace_back(server.port(), crowd_address(index % ADDRESSES))
          .send(post_head("/api/login", "", 8 << 10) + "{");
    }
    std::vector<TcpClient> pc;
    for (int index = 0; index < pc_heads; ++index) pc.emplace_back(server.port()).send(endless_head);
    // Heads that never end, from every address of the crowd in turn, the oldest closed as new ones come.
    std::atomic<bool> flooding = true;
    std::thread heads([&] {
      std::deque<TcpClient> held;
      for (int index = 0; flooding; ++index) {
        held.emplace_back(server.port(), crowd_address(index % ADDRESSES))
            .send("GET / HTTP/1.1\r\nhost: 127.0.0.1\r\nx: x");
        if (held.size() > 600) held.pop_front();
        std::this_thread::sleep_for(500us);
      }
    });
    std::this_thread::sleep_for(1s);

    // The first connection is kept; the browser opens the others again for each request, as it does when they close.
    int answered = 0;
    for (int request = 0; request < REQUESTS; ++request) {
      std::optional<TcpClient>& connection = phone.at(request % 3);
      if (request % 3 != 0) connection.emplace(server.port(), phone_address);
      const int status = ask(*connection, signed_in_get("/api/me", cookie)).status;
      answered += status == 200;
      if (status == 0) connection.emplace(server.port(), phone_address);
      std::this_thread::sleep_for(10ms);
    }
    flooding = false;
    heads.join();
    EXPECT_EQ(answered, REQUESTS);
    EXPECT_EQ(ask(*phone[0], signed_in_get("/api/me", cookie)).status, 200) << "its first connection was kept";
  }
}

TEST_F(ExhaustTest, ASignedInPhoneOpensNewConnectionsBesideACrowdWhoseSignInsWaitTheirTurn) {
  ServeProcess server(app_data.path(), {.open_files = 1024});
  set_up(server.port());
  const char* phone_address = "127.0.0.252";
  const std::string cookie = sign_in_from(server.port(), phone_address);
  TcpClient first(server.port(), phone_address);
  ASSERT_EQ(ask(first, signed_in_get("/api/me", cookie)).status, 200);

  // Two at a time on each connection, so that each is busy with one, waiting for its hash, all along: none of them
  // may be given up.
  const Crowd crowd(
      server.port(), 600,
      [](int index) {
        const std::string guess = fmt::format(R"({{"login":"guest{}","password":"a wrong guess"}})", index);
        return post_head("/api/login", "", guess.size()) + guess + post_head("/api/login", "", guess.size()) + guess;
      },
      2);
  std::this_thread::sleep_for(1s);
  int answered = 0;
  constexpr int REQUESTS = 20;
  for (int request = 0; request < REQUESTS; ++request) {
    TcpClient fresh(server.port(), phone_address);
    answered += ask(fresh, signed_in_get("/api/me", cookie)).status == 200;
  }
  EXPECT_EQ(answered, REQUESTS);
  EXPECT_LT(crowd.answered(401), 1200) << "no address was locked yet";
  // So that the crowd need not wait for its last round of hashes.
  server.kill();
}

TEST_F(ExhaustTest, OneAccountsManySessionsPushNoOtherPhoneOutOfTheSignedInLine) {
  ServeProcess server(app_data.path());
  set_up(server.port());
  std::vector<std::string> owners;
  {
    Db db = must(open_db(database_path(app_data.path() / "Vendalune")));
    must(insert_user(db, {"desk", "Desk", Role::Staff, must(hash_password("correct horse"))}, now_unix()));
    // As many as 1,100 sign-ins of the owner would leave, without their hashes.
    must(run_in_transaction(db, [&]() -> Result<void> {
      for (int index = 0; index < 1100; ++index) {
        const std::string token = to_base64_url(random_bytes(32));
        TRY(db_execute(db, "INSERT INTO sessions(token_hash,user_id,created_at,last_seen) VALUES(?,1,?,?)",
                       {token_hash(token), now_unix(), now_unix()}));
        owners.push_back(fmt::format("cookie: vds={}\r\n", token));
      }
      return {};
    }));
  }
  const char* phone_address = "127.0.0.252";
  const std::string phone_cookie = sign_in_from(server.port(), phone_address, "desk");
  TcpClient phone(server.port(), phone_address);
  ASSERT_EQ(ask(phone, signed_in_get("/api/me", phone_cookie)).status, 200);

  // Each of the owner's sessions is seen live once, after the phone's.
  std::vector<std::thread> users;
  std::atomic<int> seen = 0;
  for (int thread = 0; thread < 10; ++thread) {
    users.emplace_back([&, thread] {
      TcpClient client(server.port(), crowd_address(thread));
      for (std::size_t index = thread; index < owners.size(); index += 10) {
        seen += ask(client, signed_in_get("/api/me", owners[index])).status == 200;
      }
    });
  }
  for (std::thread& thread : users) thread.join();
  ASSERT_EQ(seen, 1100);

  const Crowd crowd(server.port(), 240, [](int index) {
    const std::string guess = fmt::format(R"({{"login":"guest{}","password":"a wrong guess"}})", index);
    return post_head("/api/login", "", guess.size()) + guess;
  });
  // Until the listener has taken all of them in, which a sanitizer slows down.
  std::this_thread::sleep_for(1s);
  // The first request counts most: a lookup that found the session anonymous would make it known again.
  Worst phone_me;
  for (int request = 0; request < 5; ++request) {
    phone_me.note(ask(phone, signed_in_get("/api/me", phone_cookie)), 200);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(phone_me.wrong_status, 0);
  EXPECT_LT(phone_me.took, 500ms) << milliseconds(phone_me.took) << " ms";
  EXPECT_GT(crowd.answered(401), 20) << "the crowd was hashing all along";
  server.kill();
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
