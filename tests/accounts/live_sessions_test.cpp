#include "accounts/live_sessions.h"

#include <gmock/gmock.h>

#include "accounts/sessions.h"
#include "base/text.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

TEST(LiveSessionsTest, ASessionCountsUntilItsTimeRunsOutOrItIsEnded) {
  LiveSessions sessions(3);
  sessions.note("a", 1, 100);
  sessions.note("b", 1, 100);
  sessions.note("c", 2, 100);
  EXPECT_TRUE(sessions.is_live("a", 99));
  EXPECT_FALSE(sessions.is_live("a", 100));
  EXPECT_FALSE(sessions.is_live("forged", 0));

  sessions.forget_user(1, "b");
  EXPECT_FALSE(sessions.is_live("a", 0));
  EXPECT_TRUE(sessions.is_live("b", 0));
  sessions.forget("b");
  EXPECT_FALSE(sessions.is_live("b", 0));
  EXPECT_TRUE(sessions.is_live("c", 0));
}

TEST(LiveSessionsTest, WhenFullTheSessionSeenLongestAgoMakesRoom) {
  LiveSessions sessions(2);
  sessions.note("old", 1, 100);
  sessions.note("new", 1, 100);
  sessions.note("old", 1, 100);
  sessions.note("newest", 1, 100);
  EXPECT_TRUE(sessions.is_live("old", 0));
  EXPECT_FALSE(sessions.is_live("new", 0));
  EXPECT_TRUE(sessions.is_live("newest", 0));
}

using SignedInSessionsTest = App;

TEST_F(SignedInSessionsTest, AreKnownFromTheirSignInToTheirEnd) {
  const auto known = [&](const std::string& cookie) {
    return live_sessions().is_live(token_hash(cut(cookie, '=').after.value_or("")), now_unix());
  };
  EXPECT_TRUE(known(cookie_of(Role::Staff)));
  EXPECT_TRUE(known(cookie_of(Role::Cleaner)));

  ASSERT_EQ(staff().post("/api/logout").status, 200);
  EXPECT_FALSE(known(cookie_of(Role::Staff)));
  ASSERT_EQ(owner().post("/api/users/3/active", R"({"active":false})").status, 200);
  EXPECT_FALSE(known(cookie_of(Role::Cleaner)));
  EXPECT_TRUE(known(cookie_of(Role::Owner)));

  sql("DELETE FROM sessions WHERE user_id = 1");
  EXPECT_EQ(owner().get("/api/me").status, 401);
  EXPECT_FALSE(known(cookie_of(Role::Owner)));
}

}  // namespace
}  // namespace vendalune::test
