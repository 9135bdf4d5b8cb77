// A session in use gets its full time again, once, on whatever reply its gate leads to.
#include "accounts/sessions.h"
#include "base/text.h"
#include "support/hostel.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

using namespace std::chrono_literals;

/// How the body travels: in the head's packet, or a moment after it, so that the head is judged alone; or only its
/// beginning comes, of a hundred bytes declared, before the client closes its end.
enum class Delivery { WithHead, Later, BrokenOff };

class RenewalTest : public Hostel {
 protected:
  Reply send(Delivery delivery, Role role, std::string_view method, std::string_view target,
             std::string_view body) const {
    TcpClient client(port());
    client.send(
        fmt::format("{} {} HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\ncookie: {}\r\n"
                    "content-length: {}\r\nconnection: close\r\n\r\n",
                    method, target, cookie_of(role), delivery == Delivery::BrokenOff ? 100 : body.size()));
    if (delivery == Delivery::Later) std::this_thread::sleep_for(100ms);
    client.send(body);
    if (delivery == Delivery::BrokenOff) client.finish_sending();
    return parse_reply(client.receive_all());
  }

  /// Every session was last renewed this long ago.
  void age_sessions(UnixTime seconds) const { sql("UPDATE sessions SET last_seen = ?", {now_unix() - seconds}); }

  std::string renewal_of(Role role) const {
    return cookie_of(role) + "; HttpOnly; SameSite=Strict; Path=/; Max-Age=2592000";
  }

  /// Whether the session's time runs from now.
  bool is_fresh(Role role) const {
    return sql("SELECT last_seen >= ? FROM sessions WHERE token_hash = ?",
               {now_unix() - 5, token_hash(cut(cookie_of(role), '=').after.value())}) == "1";
  }

  static std::vector<std::string> cookies_set(const Reply& reply) {
    std::vector<std::string> cookies;
    for (const auto& [name, value] : reply.headers) {
      if (name == "set-cookie") cookies.push_back(value);
    }
    return cookies;
  }
};

TEST_F(RenewalTest, EveryReplyOfTheGateRenewsOnceHoweverTheBodyTravels) {
  const BookingId booking = book({line("r1")}, R"({"status":"hold"})");
  const std::string status = fmt::format("/api/bookings/{}/status", booking);
  using enum Delivery;
  using enum Role;
  const std::tuple<Delivery, Role, const char*, std::string, const char*, int> cases[] = {
      // Refused by the gate
      {Later, Staff, "POST", "/api/users", "{}", 403},
      {WithHead, Staff, "POST", "/api/users", "{}", 403},
      {Later, Cleaner, "POST", status, R"({"status":"cancelled"})", 403},
      // Routes that read no body
      {Later, Staff, "POST", "/api/whatsnew/seen", "{}", 200},
      {WithHead, Cleaner, "POST", "/api/whatsnew/seen", "{}", 200},
      {Later, Owner, "POST", "/api/update/install", "{}", 409},
      {Later, Owner, "DELETE", "/api/channels/2", "{}", 200},
      // It has answered on the head before the body could break off, and the listener drains the rest.
      {BrokenOff, Staff, "POST", "/api/whatsnew/seen", R"({"a":"bcdef"})", 200},
      {WithHead, Owner, "DELETE", "/api/channels/1", "{}", 200},
      {WithHead, Staff, "GET", "/api/me", "", 200},
      {WithHead, Staff, "GET", "/today", "", 200},
      // Routes that ask for the body that is still to come, and are run again with it
      {Later, Staff, "POST", status, R"({"status":"hold","hold_hours":2})", 200},
      {WithHead, Staff, "POST", status, R"({"status":"confirmed"})", 200},
      {Later, Owner, "POST", "/api/channels", R"({"name":"Nightly"})", 201},
      {Later, Owner, "POST", "/api/channels", R"({"name":)", 400},
  };
  for (const auto& [delivery, role, method, target, body, expected] : cases) {
    constexpr std::array deliveries{"with head", "later", "broken off"};
    SCOPED_TRACE(fmt::format("{} {} {}", method, target, deliveries.at(static_cast<std::size_t>(delivery))));
    age_sessions(600);
    const Reply reply = send(delivery, role, method, target, body);
    EXPECT_EQ(reply.status, expected) << reply.body;
    EXPECT_EQ(cookies_set(reply), std::vector{renewal_of(role)});
    EXPECT_TRUE(is_fresh(role));
  }
}

TEST_F(RenewalTest, ASessionThatIsNotDueIsLeftAsItIs) {
  for (const Delivery delivery : {Delivery::WithHead, Delivery::Later}) {
    // Well short of due, so that the clock cannot turn to it while the test runs.
    age_sessions(590);
    const std::string before = sql("SELECT token_hash, last_seen FROM sessions");
    EXPECT_EQ(send(delivery, Role::Staff, "POST", "/api/users", "{}").header("set-cookie"), "");
    EXPECT_EQ(send(delivery, Role::Staff, "POST", "/api/whatsnew/seen", "{}").header("set-cookie"), "");
    EXPECT_EQ(send(delivery, Role::Owner, "POST", "/api/channels", R"({"name":"Nightly"})").header("set-cookie"), "");
    EXPECT_EQ(sql("SELECT token_hash, last_seen FROM sessions"), before);
    sql("DELETE FROM channels WHERE name = 'Nightly'");
  }
}

TEST_F(RenewalTest, AHeadWhoseBodyNeverComesRenewsNothingAndBothItAndOneOverTheLimitAreRefused) {
  const auto head = [&](std::string_view expect, std::size_t length) {
    return fmt::format(
        "POST /api/channels HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\n"
        "cookie: {}\r\n{}content-length: {}\r\n\r\n",
        cookie_of(Role::Owner), expect, length);
  };
  for (const std::string_view expect : {"", "expect: 100-continue\r\n"}) {
    SCOPED_TRACE(expect);
    age_sessions(600);
    const std::string before = sql("SELECT last_seen FROM sessions");
    TcpClient leaving(port());
    leaving.send(head(expect, 20));
    // Its end closes, as a browser's does when a tab goes; ours stays open until we close it.
    leaving.finish_sending();
    std::string replies = leaving.receive_all();
    if (replies.starts_with("HTTP/1.1 100 Continue\r\n\r\n")) replies.erase(0, 25);
    const Reply broken = parse_reply(replies);
    EXPECT_EQ(broken.summary(), R"(413 {"error":"payload_too_large"})") << "a body that broke off cannot be read";
    EXPECT_EQ(cookies_set(broken), std::vector<std::string>{}) << "half a request renews nothing";
    EXPECT_EQ(sql("SELECT last_seen FROM sessions"), before);

    age_sessions(600);
    TcpClient over(port());
    over.send(head(expect, 2 << 20));
    const Reply refused = parse_reply(over.receive_reply());
    EXPECT_EQ(refused.summary(), R"(413 {"error":"payload_too_large"})");
    EXPECT_EQ(cookies_set(refused), std::vector{renewal_of(Role::Owner)}) << "a reply that is sent renews";
  }
}

TEST_F(RenewalTest, ALogoutWhoseHeadCameAloneSendsOnlyItsOwnCookie) {
  age_sessions(600);
  const Reply reply = send(Delivery::Later, Role::Staff, "POST", "/api/logout", "{}");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(cookies_set(reply), std::vector<std::string>{"vds=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0"});
  EXPECT_EQ(staff().get("/api/me").status, 401);
}

}  // namespace
}  // namespace vendalune::test
