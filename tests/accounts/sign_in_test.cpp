/*
 * Tests set-up, sign-in, password changes and the owner's reset through requests to a running
 * server, and checks the database for what they leave. Bursts of simultaneous requests show that
 * limits and one-time steps hold under concurrency. Times are moved by editing rows or by passing
 * a made-up clock, so no test has to wait for a window to pass. The tests rely on the users of the
 * fixture: 1 is the owner, 2 the staff member and 3 the cleaner.
 */
#include "accounts/sessions.h"
#include "accounts/throttle.h"
#include "base/text.h"
#include "support/app.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

// The spaces and capitals are deliberate. The property name and the login are stored trimmed, and
// the login in lower case, but the password keeps its outer spaces: with them it has exactly ten
// characters, without them eight.
constexpr std::string_view SETUP = R"({"property_name":" Moon ","name":"Ola","login":" ÖLA ","password":" 10 chars "})";

using SetupTest = FreshApp;

TEST_F(SetupTest, CreatesTheOwnerAndSignsThemIn) {
  for (const char* page : {"/", "/login", "/staff", "/reset-owner"}) {
    EXPECT_EQ(visitor().get(page).summary(), "302 /setup");
  }

  const Reply reply = visitor().post("/api/setup", SETUP);

  EXPECT_EQ(reply.summary(), R"(200 {"ok":true,"user":{"id":1,"login":"öla","name":"Ola","role":"owner"}})");
  const std::string cookie = reply.header("set-cookie");
  // Four characters for "vds=" and 43 for the token come before the attributes. The age is 30 days
  // in seconds.
  EXPECT_EQ(cookie.substr(4 + 43), "; HttpOnly; SameSite=Strict; Path=/; Max-Age=2592000");
  // The database keeps only the hash, so a copy of it does not give away usable tokens.
  EXPECT_EQ(sql("SELECT token_hash FROM sessions"), token_hash(cookie.substr(4, 43)));
  // The parameters take 31 characters, which leaves 66 of the 97 for the salt, the separator and
  // the hash.
  EXPECT_EQ(sql("SELECT substr(pw,1,31), length(pw) FROM users"), "$argon2id$v=19$m=19456,t=2,p=1$|97");
  EXPECT_EQ(sql("SELECT user_id, action, detail FROM audit"), "1|setup|{}");
  EXPECT_EQ(visitor().with_session_of(reply).get("/api/me").body,
            R"({"id":1,"login":"öla","name":"Ola","role":"owner","property_name":"Moon","configured":false})");
  // The login is folded to lower case here as well, while the password must match with its spaces.
  EXPECT_EQ(log_in("ÖLA", " 10 chars ").status, 200);
}

TEST_F(SetupTest, IsOnlyForThePcAndOnlyOnce) {
  // The header claims to be the PC itself; the address of the connection has to decide, not the
  // header.
  const Client phone = visitor().from(PHONE).with_header("x-forwarded-for", "127.0.0.1");
  EXPECT_EQ(phone.get("/setup").summary(), R"(403 {"error":"setup_local_only"})");
  EXPECT_EQ(phone.post("/api/setup", SETUP).summary(), R"(403 {"error":"setup_local_only"})");

  // All six arrive while there may be no owner yet, and still exactly one may create it.
  EXPECT_THAT(statuses_of_burst(6, [&](int) { return visitor().post("/api/setup", SETUP); }),
              ElementsAre(Pair(200, 1), Pair(409, 5)));

  // Once set up, the phone is told so instead of being refused for its address.
  EXPECT_EQ(phone.get("/setup").summary(), "302 /");
  EXPECT_EQ(phone.post("/api/setup", SETUP).summary(), R"(409 {"error":"already_set_up"})");
}

TEST_F(SetupTest, NamesTheFirstBadField) {
  // Each case spoils one field of a good body. The limits are met from just outside: 101
  // characters for a name, 65 for a login, and nine for a password. Those nine take 27 bytes in
  // UTF-8, so the case fails if bytes are counted instead of characters.
  const std::tuple<const char*, Json, const char*> cases[] = {
      {"password", 1234567890, "bad_request"},
      {"property_name", " ", "bad_request"},
      {"name", "a\tb", "name_invalid"},
      {"name", Json(std::string(101, 'a')), "name_invalid"},
      {"login", Json(std::string(65, 'a')), "login_invalid"},
      {"password", "아홉글자비밀번호임", "password_length"},
  };
  for (const auto& [key, value, error] : cases) {
    Json body = parse_json(SETUP).value();
    body.as_object()[key] = value;
    EXPECT_EQ(visitor().post("/api/setup", write_json(body)).summary(), fmt::format(R"(400 {{"error":"{}"}})", error));
  }
  EXPECT_EQ(sql("SELECT count(*) FROM users"), "0");
}

using LoginTest = App;

TEST_F(LoginTest, ARefusalNeverTellsWhy) {
  // The cleaner's password is right below, so only the inactive account stands in the way, and the
  // answer must not show it.
  sql("UPDATE users SET active = 0 WHERE login = 'cleaner'");
  for (const Reply& reply : {log_in("staff", "wrong"), log_in("nobody"), log_in("cleaner")}) {
    EXPECT_EQ(reply.summary(), R"(401 {"error":"bad_login"})");
    EXPECT_EQ(reply.header("set-cookie"), "");
  }

  EXPECT_EQ(log_in(" STAFF ").body, R"({"ok":true,"user":{"id":2,"login":"staff","name":"Sam","role":"staff"}})");
  // The successful sign-in removed the failure counted for "staff", but the address keeps all
  // three of its own.
  EXPECT_EQ(sql("SELECT key, count(*) FROM login_fail GROUP BY key"), "ip:127.0.0.1|3\nuser:cleaner|1\nuser:nobody|1");
}

TEST_F(LoginTest, ABurstGetsFiveGuesses) {
  // Five wrong guesses are answered as such, and the other 195 are refused by the lock, even
  // though they come in together.
  EXPECT_THAT(statuses_of_burst(200, [&](int) { return log_in("owner", "a wrong guess"); }),
              ElementsAre(Pair(401, 5), Pair(429, 195)));
  // Each of the five failures leaves one row for the address and one for the login; the locked
  // attempts leave none.
  EXPECT_EQ(sql("SELECT count(*) FROM login_fail"), "10");
}

TEST_F(LoginTest, ABurstFromManyAddressesGetsFiveGuessesOfALogin) {
  const std::string guess = R"({"login":"staff","password":"a wrong guess"})";
  const auto from_an_address = [&](int index) {
    TcpClient client(port(), fmt::format("127.0.0.{}", 2 + index));
    client.send(
        fmt::format("POST /api/login HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: "
                    "application/json\r\ncontent-length: {}\r\n\r\n{}",
                    guess.size(), guess));
    return parse_reply(client.receive_reply());
  };
  EXPECT_THAT(statuses_of_burst(40, from_an_address), ElementsAre(Pair(401, 5), Pair(429, 35)));
  // The right password from yet another address is refused too, as the lock is on the login.
  EXPECT_EQ(log_in("staff").status, 429);
}

TEST_F(LoginTest, ALockHoldsForTheAddressAndTheLoginUntilItsOldestFailureAgesOut) {
  const auto attempt = [&](const char* peer, const char* login) {
    return visitor().from(peer).post("/api/login", write_json(JsonObject{{"login", login}, {"password", PASSWORD}}));
  };
  for (int count = 0; count < 5; ++count) log_in("owner", "wrong");
  // Puts the failures in the future, as after a clock that was set back. The wait told must still
  // be no longer than the window of 900 seconds.
  sql("UPDATE login_fail SET at = at + 5000");

  EXPECT_EQ(attempt(PHONE, "owner").summary(), R"(429 {"error":"locked","retry_after":900})");
  // The address is locked for other logins too, and the next line shows that another login from
  // another address is free.
  EXPECT_EQ(attempt("127.0.0.1", "staff").status, 429);
  EXPECT_EQ(attempt(PHONE, "staff").status, 200);

  // The first two rows are the first failure, one for the address and one for the login. At an age
  // of exactly 900 seconds they no longer count, which leaves four for each and lifts both locks.
  sql("UPDATE login_fail SET at = ? WHERE rowid <= 2", {now_unix() - 900});
  EXPECT_EQ(attempt("127.0.0.1", "owner").status, 200);
}

TEST_F(LoginTest, AnAddressCountsAsFailingForTheThrottlesWindowAfterAFailureOrALock) {
  const auto attempt = [&](const char* peer, const char* login, std::string_view password) {
    return visitor().from(peer).post("/api/login", write_json(JsonObject{{"login", login}, {"password", password}}));
  };
  ASSERT_EQ(attempt("10.0.0.31", "staff", "wrong").status, 401);
  ASSERT_EQ(attempt("10.0.0.32", "staff", PASSWORD).status, 200);
  for (int count = 0; count < 5; ++count) attempt("10.0.0.33", "owner", "wrong");
  // Leaves the lock on the login alone. The next address is then refused with the right password,
  // and that refusal must count against it although it made no wrong guess.
  sql("DELETE FROM login_fail WHERE key = 'ip:10.0.0.33'");
  ASSERT_EQ(attempt("10.0.0.34", "owner", PASSWORD).status, 429);

  const UnixTime now = now_unix();
  for (const auto& [peer, failed] :
       {std::pair{"10.0.0.31", true}, {"10.0.0.32", false}, {"10.0.0.34", true}, {"10.0.0.35", false}}) {
    SCOPED_TRACE(peer);
    EXPECT_EQ(has_failed_sign_in_lately(peer, now), failed);
    // The window is over at 900 seconds, for a failure as well as for a refusal by a lock.
    EXPECT_FALSE(has_failed_sign_in_lately(peer, now + 900));
  }
}

TEST_F(LoginTest, APasswordThatIsReplacedWhileItIsBeingVerifiedLetsNobodyIn) {
  // The hash is most of the time of a login, so nearly every moment of this burst falls into a verification.
  statuses_of_burst(12, [&](int index) {
    // The first request replaces the password while the other eleven sign in with the old one.
    return index > 0 ? log_in("staff") : owner().post("/api/users/2/password", R"({"password":"another one"})");
  });
  // Sign-ins finished before the change are ended by it, and those still verifying must not create
  // a session after it.
  EXPECT_EQ(sql("SELECT count(*) FROM sessions WHERE user_id = 2"), "0");
}

TEST_F(LoginTest, LogoutEndsOneSessionAndIsNeverUndoneByARenewal) {
  const Client other_browser = visitor().with_session_of(log_in("staff"));
  // At 600 seconds a renewal is due, so the logout request itself could bring a fresh cookie.
  sql("UPDATE sessions SET last_seen = last_seen - 600");

  const Reply reply = staff().post("/api/logout");

  // A second cookie header could restore the session in the browser, so only the one that clears
  // it may be sent.
  EXPECT_EQ(std::ranges::count(reply.headers, "set-cookie", &Header::name), 1);
  EXPECT_EQ(reply.header("set-cookie"), "vds=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0");
  EXPECT_EQ(staff().post("/api/logout").status, 401);
  EXPECT_EQ(other_browser.get("/api/me").status, 200);
}

TEST_F(LoginTest, ASessionInUseIsRenewedAndAnIdleOneEnds) {
  sql("UPDATE sessions SET last_seen = last_seen - 600");
  EXPECT_THAT(staff().get("/api/users").header("set-cookie"), testing::EndsWith("Max-Age=2592000"));
  // The request before has just renewed the session, so nothing is due and no cookie is sent.
  EXPECT_EQ(staff().get("/api/users").header("set-cookie"), "");

  Db db = must(open_db(state().db_path));
  // Created at 1000, so renewal is due from 1600 on and the session ends at 2,593,000, 30 days
  // later. The lookups do not renew it themselves: otherwise the one at 1600 would have moved that
  // end.
  const SignIn session = must(create_session(db, must(find_user(db, 2)), 1000));
  EXPECT_FALSE(must(lookup_session(db, session.token, 1599))->renewal_due);
  EXPECT_TRUE(must(lookup_session(db, session.token, 1600))->renewal_due);
  EXPECT_FALSE(must(lookup_session(db, session.token, 1000 + 2'592'000)));
  // The last second in which the session is live. It is asked for after the expired lookup, which
  // therefore must not have removed the session.
  EXPECT_TRUE(must(lookup_session(db, session.token, 999 + 2'592'000))->renewal_due);
}

TEST_F(LoginTest, TheLanguageIsKeptInACookie) {
  const Reply reply = visitor().post("/api/lang", R"({"lang":"zh-Hant"})");
  EXPECT_EQ(reply.body, R"({"ok":true,"lang":"zh-Hant"})");
  EXPECT_EQ(reply.header("set-cookie"), "vdl=zh-Hant; Path=/; SameSite=Strict; Max-Age=31536000");
  // The language tag is matched with its case, so "zh-hant" is not taken for "zh-Hant".
  EXPECT_EQ(visitor().post("/api/lang", R"({"lang":"zh-hant"})").summary(), R"(400 {"error":"bad_request"})");
}

using OwnPasswordTest = App;

TEST_F(OwnPasswordTest, AChangeSignsTheOtherDevicesOut) {
  const Client other_device = visitor().with_session_of(log_in("cleaner"));

  // The current password is right here, so this refusal must not count as a wrong guess; the empty
  // failure table below confirms it.
  EXPECT_EQ(cleaner().post("/api/me/password", R"({"current":"correct horse","password":"short"})").summary(),
            R"(400 {"error":"password_length"})");
  EXPECT_EQ(cleaner().post("/api/me/password", R"({"current":"correct horse","password":"a new password"})").summary(),
            R"(200 {"ok":true})");

  EXPECT_EQ(sql("SELECT count(*) FROM login_fail"), "0");
  // There is one entry for the two requests, so the refused one was not recorded, and the entry
  // does not contain the password.
  EXPECT_EQ(sql("SELECT user_id, action, detail FROM audit"), R"(3|user.password|{"id":3,"self":true})");
  // The session that made the change goes on, and the user's other one ends.
  EXPECT_EQ(cleaner().get("/api/me").status, 200);
  EXPECT_EQ(other_device.get("/api/me").status, 401);
  EXPECT_EQ(log_in("cleaner", "a new password").status, 200);
}

TEST_F(OwnPasswordTest, WrongGuessesCountTogetherWithThoseOfTheLogin) {
  for (int count = 0; count < 2; ++count) log_in("staff", "wrong");
  // The new password is empty as well, yet the answer is about the current one, so that is checked
  // first.
  const auto guess = [&](int) { return staff().post("/api/me/password", R"({"current":"wrong","password":""})"); };

  EXPECT_EQ(guess(0).body, R"({"error":"bad_password"})");
  // Two failures at the login and one guess above make three, so two more are answered before the
  // lock takes the other 18.
  EXPECT_THAT(statuses_of_burst(20, guess), ElementsAre(Pair(401, 2), Pair(429, 18)));
  EXPECT_EQ(log_in("staff").status, 429);
}

class ResetTest : public App {
 protected:
  // Opening the page from the PC writes a new code to the file, whose first eight characters are
  // the code. Each call therefore replaces the code before it.
  std::string issue_code() {
    EXPECT_EQ(visitor().get("/reset-owner").status, 200);
    return must(read_file(code_file)).substr(0, 8);
  }

  static std::string reset(const Client& client, std::string_view login, std::string_view code,
                           std::string_view password = "a new password") {
    const JsonObject body{{"login", login}, {"code", code}, {"password", password}};
    return client.post("/api/reset-owner", write_json(body)).summary();
  }

  const Path code_file = data_dir() / "reset-code.txt";
  const std::string bad_code = R"(401 {"error":"bad_code"})";
};

TEST_F(ResetTest, TheCodeWorksOnceAndSurvivesMistakesInTheOtherFields) {
  // A reset must also let an inactive owner back in, which the sign-in near the end shows.
  sql("UPDATE users SET active = 0 WHERE id = 1");
  const std::string replaced = issue_code();
  const std::string code = issue_code();
  const UnixTime expiry = parse_i64(sql("SELECT val FROM meta WHERE name = 'reset_code_exp'")).value();
  EXPECT_EQ(must(read_file(code_file)),
            code + "\nVendalune owner password reset code. Valid until " + format_utc_time(expiry) + ".\n");

  // The replaced code is refused at once. The two refusals after it use the valid code with
  // another field wrong, and must not use it up.
  EXPECT_EQ(reset(visitor(), "owner", replaced), bad_code);
  EXPECT_EQ(reset(visitor(), "staff", code), R"(400 {"error":"not_owner"})");
  EXPECT_EQ(reset(visitor(), "owner", code, "short"), R"(400 {"error":"password_length"})");
  // The login is trimmed and its case ignored, and the code may be typed in lower case with a
  // space before it.
  EXPECT_EQ(reset(visitor(), " Owner", " " + ascii_lower(code)), R"(200 {"ok":true})");

  EXPECT_FALSE(path_exists(code_file));
  // The replaced code was a failure, and the successful reset has cleared it.
  EXPECT_EQ(sql("SELECT count(*) FROM login_fail"), "0");
  EXPECT_EQ(sql("SELECT user_id, action, detail FROM audit"), R"(NULL|user.password|{"id":1,"reset":"local"})");
  // The reset ends the sessions that the owner had before it.
  EXPECT_EQ(owner().get("/api/me").status, 401);
  EXPECT_EQ(log_in("owner", "a new password").status, 200);
  EXPECT_EQ(reset(visitor(), "owner", code), bad_code);
}

TEST_F(ResetTest, AnExpiredCodeIsBadAndFiveBadOnesLock) {
  const std::string expired = issue_code();
  // An expiry equal to the present second is already over.
  sql("UPDATE meta SET val = ? WHERE name = 'reset_code_exp'", {now_unix()});
  for (int count = 0; count < 5; ++count) EXPECT_EQ(reset(visitor(), "owner", expired), bad_code);

  // Even a fresh, valid code is refused now, so asking for a new one does not get round the lock.
  EXPECT_THAT(reset(visitor(), "owner", issue_code()), StartsWith(R"(429 {"error":"locked","retry_after":)"));
}

TEST_F(ResetTest, IsOnlyForThePc) {
  const Client phone = visitor().from(PHONE);
  const Reply page = phone.get("/reset-owner");
  EXPECT_EQ(page.status, 403);
  EXPECT_THAT(page.body, HasSubstr(R"(data-page="reset-local-only")"));
  // A refused visit must not write a code.
  EXPECT_FALSE(path_exists(code_file));

  // The code is valid and was issued on the PC, so only the phone's address can be the reason for
  // the refusal.
  EXPECT_EQ(reset(phone, "owner", issue_code()), R"(403 {"error":"setup_local_only"})");
}

}  // namespace
}  // namespace vendalune::test
