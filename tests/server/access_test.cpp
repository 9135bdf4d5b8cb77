// Who may call what: every route of the table, against a visitor and each role.
#include <set>

#include "base/text.h"
#include "routes/builtin.h"
#include "server/middleware.h"
#include "server/route_table.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

struct Access {
  std::string_view method;
  std::string_view path;
  /// Nothing for a route that needs no session.
  std::optional<Audience> audience;
  /// Where a page sends the other roles.
  std::string_view elsewhere = "/";
};

using enum Audience;
constexpr auto PUBLIC = std::nullopt;

constexpr Access ACCESS[] = {
    {"GET", "/health", PUBLIC},
    {"GET", "/setup", PUBLIC},
    {"GET", "/login", PUBLIC},
    {"GET", "/reset-owner", PUBLIC},
    {"POST", "/api/setup", PUBLIC},
    {"POST", "/api/login", PUBLIC},
    {"POST", "/api/lang", PUBLIC},
    {"POST", "/api/reset-owner", PUBLIC},
    {"GET", "/", Everyone},
    {"GET", "/connect", Everyone},
    {"GET", "/account", Everyone},
    {"GET", "/look", Everyone},
    {"GET", "/api/me", Everyone},
    {"POST", "/api/me/password", Everyone},

    // Staff accounts
    {"GET", "/staff", Owner},
    {"GET", "/api/users", Owner},
    {"POST", "/api/users", Owner},
    {"PUT", "/api/users/9", Owner},
    {"POST", "/api/users/9/password", Owner},
    {"POST", "/api/users/9/active", Owner},

    // Settings
    {"GET", "/settings", Owner},
    {"GET", "/api/settings", Everyone},
    {"PUT", "/api/settings", Owner},
    {"GET", "/api/presets/countries", Everyone},
    {"GET", "/api/audit", Owner},

    // Rooms and beds
    {"GET", "/rooms", Owner},
    {"POST", "/api/room-types", Owner},
    {"PUT", "/api/room-types/9", Owner},
    {"DELETE", "/api/room-types/9", Owner},
    {"GET", "/api/rooms", Everyone},
    {"POST", "/api/rooms", Owner},
    {"PUT", "/api/rooms/9", Owner},
    {"DELETE", "/api/rooms/9", Owner},
    {"GET", "/api/stay-times", Everyone},

    // Bookings
    {"GET", "/api/bookings", Desk},
    {"POST", "/api/bookings", Desk},
    {"GET", "/api/bookings/9", Desk},
    {"PUT", "/api/bookings/9", Desk},
    {"PUT", "/api/bookings/9/lines", Desk},
    {"POST", "/api/bookings/9/status", Desk},
    {"GET", "/api/availability", Desk},
    {"GET", "/api/calendar", Everyone},
    {"GET", "/api/channels", Everyone},
    {"POST", "/api/channels", Owner},
    {"PUT", "/api/channels/9", Owner},
    {"DELETE", "/api/channels/9", Owner},

    // Booking pages
    {"GET", "/calendar", Everyone},
    {"GET", "/bookings", Desk},
    {"GET", "/bookings/new", Desk},
    {"GET", "/bookings/9", Desk},
    {"GET", "/channels", Owner},

    // Front desk
    {"GET", "/today", Desk, "/cleaning"},
    {"GET", "/cleaning", Everyone},
    {"POST", "/api/bookings/9/checkin", Desk},
    {"POST", "/api/bookings/9/checkin-undo", Desk},
    {"POST", "/api/bookings/9/checkout", Desk},
    {"POST", "/api/bookings/9/checkout-undo", Desk},
    {"GET", "/api/today", Desk},
    {"GET", "/api/cleaning", Everyone},
    {"POST", "/api/cleaning/r9", Everyone},

    // Support and updates
    {"GET", "/report", Everyone},
    {"POST", "/api/report/prepare", Everyone},
    {"POST", "/api/report/save", Everyone},
    {"GET", "/api/update", Owner},
    {"POST", "/api/update/install", Owner},
    {"GET", "/api/whatsnew", Everyone},
    {"POST", "/api/whatsnew/seen", Everyone},
    {"GET", "/api/about", PUBLIC},

    // Last, because it ends the sessions
    {"POST", "/api/logout", Everyone},
};

using AccessTest = App;

TEST_F(AccessTest, EachRouteAdmitsExactlyItsAudience) {
  for (const auto& [method, path, audience, elsewhere] : ACCESS) {
    SCOPED_TRACE(fmt::format("{} {}", method, path));
    const bool is_api = path.starts_with("/api/");
    const std::string no_session = is_api ? R"(401 {"error":"login"})" : "302 /login";
    const std::string wrong_role = is_api ? R"(403 {"error":"forbidden"})" : fmt::format("302 {}", elsewhere);

    // The body is no JSON: the gate must speak first, and whoever passes it changes nothing.
    EXPECT_EQ(visitor().send(method, path, "?").summary() == no_session, audience.has_value());
    if (!audience) continue;
    for (const Role role : {Role::Owner, Role::Staff, Role::Cleaner}) {
      const Reply reply = as(role).send(method, path, "?");
      const bool admitted = role == Role::Owner || audience == Everyone || (role == Role::Staff && audience == Desk);
      EXPECT_EQ(reply.summary() != wrong_role, admitted) << name_of(role);
      EXPECT_NE(reply.summary(), no_session) << name_of(role);
      EXPECT_LT(reply.status, 500) << name_of(role);
    }
  }
}

/// The routes whose handlers asked for the body of a request that has no session, but only its head.
std::set<const RouteRow*> asking_before_sign_in(AppState& state) {
  std::set<const RouteRow*> asking;
  for (const auto& [method, path, audience, elsewhere] : ACCESS) {
    if (method == "GET") continue;
    const Request head{.method = method == "POST"  ? Method::Post
                                 : method == "PUT" ? Method::Put
                                                   : Method::Delete,
                       .path = std::string(path),
                       .headers = {{"host", "127.0.0.1"}, {"x-vd", "1"}, {"content-type", "application/json"}},
                       .is_whole = false,
                       .peer = "127.0.0.1"};
    if (request_middleware(state, head, Patience::Wait).status == HttpStatus::Continue) {
      asking.insert(route_of_path(path).row);
    }
  }
  return asking;
}

/// Before the first-run setup, which takes a body before sign-in too.
class Fresh : public FreshApp {
 public:
  using FreshApp::state;
  void TestBody() override {}
};

TEST_F(AccessTest, TheTableNamesEveryBodyThatIsTakenBeforeSignIn) {
  std::set<const RouteRow*> asking = asking_before_sign_in(state());
  asking.merge(asking_before_sign_in(Fresh().state()));

  for (const RouteRow& row : route_table()) {
    EXPECT_EQ(row.body.before_sign_in, asking.contains(&row)) << row.pattern;
  }
  EXPECT_THAT(asking, testing::Contains(route_of_path("/api/login").row));
}

TEST_F(AccessTest, BodiesBeforeSignInAreSmall) {
  const auto padded = [](std::string_view json, std::size_t size) {
    return std::string(json) + std::string(size - json.size(), ' ');
  };
  const std::tuple<Client, std::string_view, std::string_view, std::size_t, int> cases[] = {
      {visitor(), "/api/lang", R"({"lang":"en"})", 8'192, 200},
      {visitor(), "/api/login", R"({"login":"owner","password":"wrong"})", 8'192, 401},
      {owner(), "/api/users", R"({"name":"Far"})", 65'536, 400},
  };
  for (const auto& [client, path, json, limit, status] : cases) {
    EXPECT_EQ(client.post(path, padded(json, limit)).status, status) << path;
    EXPECT_EQ(client.post(path, padded(json, limit + 1)).summary(), R"(413 {"error":"payload_too_large"})") << path;
  }
}

TEST(AccessTableTest, CoversEveryRouteAndMethod) {
  const std::pair<std::string_view, Method> methods[] = {
      {"GET", Method::Get}, {"POST", Method::Post}, {"PUT", Method::Put}, {"DELETE", Method::Delete}};
  for (const RouteRow& row : route_table()) {
    for (const auto& method : methods) {
      if (!row.methods.contains(method.second) || row.handler == serve_static_asset) continue;
      const auto covers = [&](const Access& access) {
        return access.method == method.first && route_of_path(access.path).row == &row;
      };
      EXPECT_TRUE(std::ranges::any_of(ACCESS, covers)) << method.first << " " << row.pattern;
    }
  }
}

}  // namespace
}  // namespace vendalune::test
