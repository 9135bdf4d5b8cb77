/*
 * Tests the in-memory record of live sessions, first alone with made-up times and then behind a
 * running server. The first tests cover expiry, the limits on the number of sessions and the
 * addresses that sessions are used from. The last one checks that the record follows sign-in,
 * logout, deactivation and a session deleted from the database.
 */
#include "accounts/live_sessions.h"

#include <gmock/gmock.h>

#include "accounts/sessions.h"
#include "base/text.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

TEST(LiveSessionsTest, ASessionCountsUntilItsTimeRunsOutOrItIsEnded) {
  LiveSessions sessions(3, 3);
  sessions.note("a", 1, 100);
  sessions.note("b", 1, 100);
  sessions.note("c", 2, 100);
  EXPECT_TRUE(sessions.is_live("a", 99));
  // The end is exclusive: with 100 as its end, a session is live at 99 and over at 100.
  EXPECT_FALSE(sessions.is_live("a", 100));
  EXPECT_FALSE(sessions.is_live("forged", 0));

  // Ends the sessions of user 1 except the one named, as a password change needs.
  sessions.forget_user(1, "b");
  EXPECT_FALSE(sessions.is_live("a", 0));
  EXPECT_TRUE(sessions.is_live("b", 0));
  sessions.forget("b");
  EXPECT_FALSE(sessions.is_live("b", 0));
  EXPECT_TRUE(sessions.is_live("c", 0));
}

TEST(LiveSessionsTest, WhenFullTheSessionSeenLongestAgoMakesRoomAndOneUserPushesOutOnlyItsOwn) {
  // Room for three sessions in all and two for one user.
  LiveSessions sessions(3, 2);
  sessions.note("old", 1, 100);
  sessions.note("new", 1, 100);
  // Noting a session again makes it the latest seen, so "new" is now the oldest of user 1 and
  // gives way to "newest".
  sessions.note("old", 1, 100);
  sessions.note("newest", 1, 100);
  EXPECT_TRUE(sessions.is_live("old", 0));
  EXPECT_FALSE(sessions.is_live("new", 0));
  EXPECT_TRUE(sessions.is_live("newest", 0));

  sessions.note("phone", 2, 100);
  // User 1 already has two, so each of these pushes out one of the same user, and "c" and "d" are
  // left beside "phone".
  for (const char* again : {"a", "b", "c", "d"}) sessions.note(again, 1, 100);
  EXPECT_TRUE(sessions.is_live("phone", 0)) << "another user's sign-ins keep to their own place";
  EXPECT_TRUE(sessions.is_live("c", 0) && sessions.is_live("d", 0));
  // User 3 has no session to give up and all three places are taken, so the limit for all decides.
  sessions.note("tablet", 3, 100);
  EXPECT_FALSE(sessions.is_live("phone", 0)) << "when full, the one seen longest ago, whoever's it is";
  EXPECT_TRUE(sessions.is_live("tablet", 0) && sessions.is_live("d", 0));
}

TEST(LiveSessionsTest, AnAddressHoldsASessionWhileTheSessionLastUsedFromItIsLive) {
  LiveSessions sessions(4, 4);
  sessions.note("phone", 1, 100);
  sessions.note("desk", 2, 200);
  EXPECT_FALSE(sessions.has_session_at("10.0.0.5", 0)) << "until a request shows where it is used";
  // A token that is not known must not leave its address behind as one in use.
  EXPECT_FALSE(sessions.is_live_from("forged", "10.0.0.5", 0));
  EXPECT_FALSE(sessions.has_session_at("10.0.0.5", 0));

  EXPECT_TRUE(sessions.is_live_from("phone", "10.0.0.5", 0));
  EXPECT_TRUE(sessions.is_live_from("desk", "10.0.0.5", 0));
  EXPECT_TRUE(sessions.has_session_at("10.0.0.5", 0));
  EXPECT_TRUE(sessions.is_live_from("phone", "10.0.0.6", 0)) << "a phone that moves takes its session along";
  EXPECT_TRUE(sessions.has_session_at("10.0.0.6", 99));
  // The phone's session ends at 100, and the address stops counting with it.
  EXPECT_FALSE(sessions.has_session_at("10.0.0.6", 100));
  EXPECT_TRUE(sessions.has_session_at("10.0.0.5", 100)) << "the desk's is live still";

  // The phone has moved away, so the desk's was the last session at this address.
  sessions.forget_user(2);
  EXPECT_FALSE(sessions.has_session_at("10.0.0.5", 0));
  sessions.forget("phone");
  EXPECT_FALSE(sessions.has_session_at("10.0.0.6", 0));
  EXPECT_FALSE(sessions.is_live_from("phone", "10.0.0.6", 0));
}

using SignedInSessionsTest = App;

TEST_F(SignedInSessionsTest, AreKnownFromTheirSignInToTheirEnd) {
  const auto known = [&](const std::string& cookie) {
    // Sessions are recorded under the hash of their token, so the token is taken from the cookie
    // and hashed first.
    return live_sessions().is_live(token_hash(cut(cookie, '=').after.value_or("")), now_unix());
  };
  EXPECT_TRUE(known(cookie_of(Role::Staff)));
  EXPECT_TRUE(known(cookie_of(Role::Cleaner)));

  ASSERT_EQ(staff().post("/api/logout").status, 200);
  EXPECT_FALSE(known(cookie_of(Role::Staff)));
  // User 3 is the cleaner, whose session must end although the request came from the owner.
  ASSERT_EQ(owner().post("/api/users/3/active", R"({"active":false})").status, 200);
  EXPECT_FALSE(known(cookie_of(Role::Cleaner)));
  EXPECT_TRUE(known(cookie_of(Role::Owner)));

  // This goes past the server's own code, so a refused request comes before the record is checked.
  sql("DELETE FROM sessions WHERE user_id = 1");
  EXPECT_EQ(owner().get("/api/me").status, 401);
  EXPECT_FALSE(known(cookie_of(Role::Owner)));
}

}  // namespace
}  // namespace vendalune::test
