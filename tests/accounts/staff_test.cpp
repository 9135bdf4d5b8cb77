/*
 * Checks the routes that create, edit and stop users and set their passwords, and the staff page
 * that lists them. Requests go through the signed-in clients of the fixture, while sql() and
 * dump() look at the stored rows beside the replies. The ids rest on the users the fixture starts
 * with: 1 is the owner who sends the requests, 2 the staff user, and the first one created gets 4.
 * One test calls the account functions directly, as it needs an actor who lost the right after the
 * gate.
 */
#include "accounts/staff.h"

#include "support/app.h"

namespace vendalune::test {
namespace {

using StaffTest = App;

TEST_F(StaffTest, EveryChangeIsAudited) {
  // The login comes back as "nia", so it is trimmed and lowered before it is stored. A password of
  // nothing but spaces is accepted, so it is not trimmed before its length is judged.
  EXPECT_EQ(
      owner().post("/api/users", R"({"login":" Nia ","name":"Nia","role":"staff","password":"          "})").summary(),
      R"(201 {"id":4})");
  // A fixed time lets the next reply be compared as one whole string.
  sql("UPDATE users SET created_at = 7");
  EXPECT_EQ(owner().put("/api/users/4", R"({"role":"owner","name":" Nia K "})").body,
            R"({"id":4,"login":"nia","name":"Nia K","role":"owner","active":true,"created_at":7})");
  // The name is already "Nia K", so this succeeds without a change and adds no second user.update
  // to the audit below.
  EXPECT_EQ(owner().put("/api/users/4", R"({"name":"Nia K"})").status, 200);
  EXPECT_EQ(owner().post("/api/users/4/password", R"({"password":"another one"})").body, R"({"ok":true})");
  EXPECT_EQ(owner().post("/api/users/4/active", R"({"active":false})").body, R"({"ok":true})");

  EXPECT_EQ(sql("SELECT user_id, action, detail FROM audit"), R"(1|user.create|{"id":4,"login":"nia","role":"staff"}
1|user.update|{"id":4,"keys":["role","name"]}
1|user.password|{"id":4}
1|user.active|{"id":4,"active":false})");
  // The 3 is an index from zero: the fourth entry, which is the user created here.
  EXPECT_EQ(owner().get("/api/users").json().at_pointer("/users/3/active"), false);
}

TEST_F(StaffTest, ARefusalChangesNothing) {
  // The rows also pin the order of the checks. A missing password is a bad_request before the
  // empty login is looked at; after that login, name, role and password are judged in turn, each
  // row leaving the later fields wrong too. An unknown user is reported before a null name, but
  // after a body with no usable key and after a password that is too short. "STAFF" clashes with
  // "staff", as logins are compared in lower case.
  const std::tuple<const char*, const char*, const char*, int, const char*> cases[] = {
      {"POST", "/api/users", R"({"login":"","name":"n","role":"staff"})", 400, "bad_request"},
      {"POST", "/api/users", R"({"login":"","name":"","role":"","password":""})", 400, "login_invalid"},
      {"POST", "/api/users", R"({"login":"n","name":"","role":"","password":""})", 400, "name_invalid"},
      {"POST", "/api/users", R"({"login":"n","name":"n","role":"Staff","password":""})", 400, "role_invalid"},
      {"POST", "/api/users", R"({"login":"n","name":"n","role":"staff","password":""})", 400, "password_length"},
      {"POST", "/api/users", R"({"login":"STAFF","name":"n","role":"staff","password":"0123456789"})", 409,
       "login_taken"},
      {"PUT", "/api/users/9", R"({"login":"n"})", 400, "bad_request"},
      {"PUT", "/api/users/9", R"({"name":null})", 404, "not_found"},
      {"PUT", "/api/users/2", R"({"role":1,"name":null})", 400, "name_invalid"},
      {"PUT", "/api/users/1", R"({"name":"n","role":"staff"})", 400, "self"},
      {"POST", "/api/users/9/password", R"({"password":"short"})", 400, "password_length"},
      {"POST", "/api/users/9/password", R"({"password":"0123456789"})", 404, "not_found"},
      {"POST", "/api/users/2/active", R"({"active":"false"})", 400, "bad_request"},
      {"POST", "/api/users/1/active", R"({"active":false})", 400, "self"},
      {"POST", "/api/users/9/active", R"({"active":true})", 404, "not_found"},
  };
  const std::string before = dump();
  for (const auto& [method, path, body, status, error] : cases) {
    EXPECT_EQ(owner().send(method, path, body).summary(), fmt::format(R"({} {{"error":"{}"}})", status, error)) << body;
  }
  EXPECT_EQ(dump(), before);
}

TEST_F(StaffTest, StoppingOrANewPasswordSignsOutEverywhereButHere) {
  // A second session of the same owner, so that one can be seen to end while the one that sent the
  // request goes on.
  const Client owners_phone = visitor().with_session_of(log_in("owner"));
  owner().post("/api/users/1/password", R"({"password":"another one"})");
  owner().post("/api/users/2/active", R"({"active":false})");
  // Made active again, so the 401 below can only come from the ended session and not from a
  // stopped user.
  owner().post("/api/users/2/active", R"({"active":true})");

  EXPECT_EQ(owner().get("/api/me").status, 200);
  EXPECT_EQ(owners_phone.get("/api/me").status, 401);
  EXPECT_EQ(staff().get("/api/me").status, 401);
  EXPECT_EQ(log_in("staff").status, 200);
}

TEST_F(StaffTest, TwoOwnersCannotRemoveEachOther) {
  // Both have passed the gate; the one who gets the write lock second is no longer an owner.
  Db db = must(open_db(state().db_path));
  const Actor second{.id = 2, .now = now_unix()};
  // Each round breaks one condition alone: first an active user who is no owner, then an owner who
  // is stopped. Both must be refused.
  for (const char* first_change : {"role = 'staff', active = 1", "role = 'owner', active = 0"}) {
    sql(fmt::format("UPDATE users SET {} WHERE id = 2", first_change));
    EXPECT_EQ(set_user_active(db, 1, false, second).error().status, HttpStatus::Forbidden);
    EXPECT_EQ(update_user(db, 1, {{"role", "staff"}}, second).error().status, HttpStatus::Forbidden);
  }
}

TEST_F(StaffTest, ThePageShowsNamesAsTextAndNoControlsOnOnesOwnRow) {
  sql("UPDATE users SET name = '<b>{{home}}', active = 0 WHERE id = 2");
  const std::string page = owner().get("/staff?x=1&saved=1").body;

  EXPECT_THAT(page, HasSubstr("<strong>&lt;b&gt;&#123;&#123;home&#125;&#125;</strong>"));
  EXPECT_THAT(page, HasSubstr("data-user-resume"));
  // The first row closes straight after its span, with no controls in between, because it is the
  // owner's own.
  EXPECT_THAT(page, HasSubstr(R"(</span></li><li data-user-id="2")"));
  EXPECT_THAT(page, HasSubstr(R"(<p class="ok" role="status">)"));
  // The value must be exactly 1, so 10 does not count although it begins with it.
  EXPECT_THAT(owner().get("/staff?saved=10").body, Not(HasSubstr(R"(role="status")")));
}

}  // namespace
}  // namespace vendalune::test
