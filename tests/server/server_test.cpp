/*
 * Checks how the HTTP server answers as a whole: which route a path finds, in what order a request
 * is refused, what bodies and headers it accepts or sends, and how it behaves when its data is
 * broken or locked. The route table is called directly, while the other tests mostly send requests
 * through visitor() to the fixture's running server and compare replies. Tests that alter stored
 * settings write them with sql() and then call start(), so that the requests meet a server started
 * on the new data.
 */
#include "base/assets.h"
#include "base/build_info.h"
#include "routes/builtin.h"
#include "server/middleware.h"
#include "server/route_table.h"
#include "support/app.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

// Compared as the entire header value, so a directive added or reordered in the server must be
// changed here too.
constexpr std::string_view POLICY =
    "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; frame-ancestors 'none'";

using ServerTest = FreshApp;

TEST(RouteTableTest, MatchesExactly) {
  EXPECT_EQ(route_of_path("/api/users/007/password").argument.id, 7);
  // The largest id that fits; one more, 9223372036854775808 in the list below, must find no row
  // instead of wrapping to another id.
  EXPECT_EQ(route_of_path("/api/users/9223372036854775807").argument.id, INT64_MAX);
  for (const char* path : {"/health/", "/HEALTH", "//health", "/api", "/api/users/", "/api/users/1/", "/api/users/+1",
                           "/api/users//password", "/api/users/password", "/api/users/1/password/x", "/api/users/%31",
                           "/api/users/{id}", "/api/users/9223372036854775808"}) {
    EXPECT_FALSE(route_of_path(path).row) << path;
  }
}

// A label names the pattern and not the path that was sent, so ids and unknown paths such as
// /secret never become labels of their own.
TEST(RouteTableTest, LabelsHoldNoIds) {
  EXPECT_EQ(route_label("/"), "/");
  EXPECT_EQ(route_label("/api/users/17/password"), "/api/users/:id/password");
  EXPECT_EQ(route_label("/apple-touch-icon-precomposed.png"), "/:id");
  EXPECT_EQ(route_label("/secret"), "NotFound");
}

TEST_F(ServerTest, HealthDescribesTheProgram) {
  EXPECT_EQ(visitor().get("/health").summary(),
            fmt::format(R"(200 {{"app":"vendalune-morva","version":"{}","commit":"{}","built":"{}","ok":true,)"
                        R"("sqlite":"{}"}})",
                        APP_VERSION, BUILD_COMMIT, BUILD_TIME, sql("SELECT sqlite_version()")));
}

TEST_F(ServerTest, RefusesByPathThenMethodThenGuard) {
  // An empty guard would be refused with 403 by itself, so the 404 and 405 below show that path
  // and method are judged before it.
  const Client unguarded = visitor().with_header("x-vd", "");
  EXPECT_EQ(unguarded.post("/api").summary(), R"(404 {"error":"not_found"})");
  EXPECT_EQ(unguarded.post("/api/me").summary(), R"(405 {"error":"method_not_allowed"})");
  EXPECT_EQ(unguarded.post("/login").summary(), "405 method not allowed");
  EXPECT_EQ(unguarded.send("OPTIONS", "/app.css").status, 405);
  // The guard is compared as text: "01" is refused although it equals 1 as a number.
  for (const char* guard : {"", "0", "01", "true"}) {
    EXPECT_EQ(visitor().with_header("x-vd", guard).post("/api/lang").summary(), R"(403 {"error":"csrf"})");
  }

  const Reply missing = unguarded.get("/nope");
  EXPECT_EQ(missing.status, 404);
  EXPECT_THAT(missing.body, HasSubstr("<p>Page not found.</p>"));
  EXPECT_THAT(missing.body, Not(HasSubstr("<script")));
  // Refusals of the client's own mistakes are not remembered as errors.
  EXPECT_TRUE(state().recent_errors.load().empty());
}

TEST_F(ServerTest, ABodyIsOneJsonObjectOfLimitedSize) {
  // Before sign-in, the limit is that of BODY_BEFORE_SIGN_IN.
  const std::string accepted = R"({"lang":"en"})";
  // Trailing spaces keep the JSON valid while setting its exact size: 8192 takes 13 bytes of
  // object and 8179 spaces. A size below 13 would wrap the subtraction.
  const auto padded = [&](std::size_t size) { return accepted + std::string(size - accepted.size(), ' '); };
  // 8192 bytes pass and 8193 do not. The oversized text/json gets 415, so the type is judged
  // before the size. The 8000 open brackets stay under the limit, so their 400 comes from parsing.
  const std::tuple<std::string, std::string, int> cases[] = {
      {"Application/JSON ; charset=utf-8", padded(8'192), 200},
      {"application/json", padded(8'193), 413},
      {"application/json", padded(1'048'577), 413},
      {"text/json", padded(8'193), 415},
      {"", accepted, 415},
      {"application/json", "", 400},
      {"application/json", "[]", 400},
      {"application/json", "{\"lang\":\"\xC3\"}", 400},
      {"application/json", R"({"a":)" + std::string(8'000, '['), 400},
  };
  for (const auto& [type, body, status] : cases) {
    const Reply reply = visitor().with_header("content-type", type).post("/api/lang", body);
    EXPECT_EQ(reply.status, status) << type << " " << body.substr(0, 20);
    if (status == 400) {
      EXPECT_EQ(reply.body, R"({"error":"bad_json"})");
    }
  }
}

TEST_F(ServerTest, EveryAssetIsServedWithItsType) {
  const std::map<std::string, std::string> types{{".js", "text/javascript; charset=utf-8"},
                                                 {".css", "text/css; charset=utf-8"},
                                                 {".webmanifest", "application/manifest+json"},
                                                 {".png", "image/png"},
                                                 {".ico", "image/png"}};
  for (const RouteRow& row : route_table()) {
    if (row.handler != serve_static_asset) continue;
    const Reply reply = visitor().get(row.pattern);
    // at() throws for an extension missing from the map, so an asset of a new kind fails here
    // until its type is listed.
    EXPECT_EQ(reply.header("content-type"), types.at(path_text(Path(row.pattern).extension()))) << row.pattern;
    EXPECT_EQ(reply.header("cache-control"), "");
  }
  EXPECT_TRUE(visitor().get("/favicon.ico").body == asset("icons/icon-192.png"));
}

TEST_F(ServerTest, EveryReplyCarriesTheSecurityHeaders) {
  for (const char* path : {"/app.js", "/nope", "/", "/api/me"}) {
    const Reply reply = visitor().get(path);
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff");
    EXPECT_EQ(reply.header("referrer-policy"), "no-referrer");
    EXPECT_EQ(reply.header("content-security-policy"), POLICY);
  }
  // Also the refusals of requests that could not be read at all.
  for (const std::string& request :
       {std::string("GARBAGE\r\n\r\n"), "GET / HTTP/1.1\r\nx: " + std::string(100'000, 'x') + "\r\n\r\n"}) {
    // A raw socket, because these requests are malformed or oversized on purpose.
    TcpClient client(port());
    client.send(request);
    client.finish_sending();
    const std::string reply = client.receive_all();
    EXPECT_THAT(reply, HasSubstr("\r\nx-content-type-options: nosniff\r\n")) << reply;
    EXPECT_THAT(reply, HasSubstr(fmt::format("\r\ncontent-security-policy: {}\r\n", POLICY)));
  }
}

TEST_F(ServerTest, ThePolicyAdmitsOnlyAWellFormedReportEndpoint) {
  // Only scheme, host and port survive, in lower case: the path, query and fragment of the first
  // URL are dropped. A semicolon let through would begin a directive of its own.
  const std::pair<const char*, const char*> cases[] = {
      {" HTTPS://Bugs.Example:8443/in?x#y", "; connect-src 'self' https://bugs.example:8443"},
      {"http://bugs.example", ""},
      {"https://a.example;script-src", ""},
      {"https://a.example:/", ""},
  };
  for (const auto& [url, addition] : cases) {
    sql("REPLACE INTO settings VALUES('report_url',?,0,NULL)", {write_json(url)});
    start();
    EXPECT_EQ(visitor().get("/health").header("content-security-policy"), std::string(POLICY) + addition);
  }
}

TEST_F(ServerTest, ADatabaseFaultIsRememberedButNeverShown) {
  sql("DROP TABLE users");
  // With the request for /setup this makes 26 failures, of which the newest 20 are kept, latest
  // first.
  for (int count = 0; count < 25; ++count) visitor().get("/login");

  EXPECT_EQ(visitor().get("/setup").summary(), R"(500 {"error":"internal"})");

  const auto errors = state().recent_errors.load();
  // Stops the test on a wrong size, before errors[0] is read.
  ASSERT_EQ(errors.size(), 20U);
  EXPECT_EQ(std::tie(errors[0].route, errors[0].status, errors[0].code), std::tuple("/setup", 500, "internal"));
}

TEST_F(ServerTest, LockedDataLeavesOnlyTheAssets) {
  sql("REPLACE INTO meta VALUES('schema_version','9'),('app_version','<9>')");
  start();

  EXPECT_EQ(visitor().get("/app.css").status, 200);
  EXPECT_EQ(visitor().post("/app.css").status, 405);
  // The lock is judged before the method here: a POST gets 503, while the asset above still gets
  // 405.
  EXPECT_THAT(visitor().post("/health").summary(),
              testing::AllOf(StartsWith("503"), testing::EndsWith(R"("ok":false,"locked":"newer"})")));
  for (const char* path : {"/api/setup", "/api/nope"}) {
    EXPECT_EQ(visitor().post(path).summary(), R"(503 {"error":"locked","reason":"newer"})");
  }
  for (const char* path : {"/", "/nope"}) {
    const Reply page = visitor().get(path);
    EXPECT_EQ(page.status, 503);
    EXPECT_THAT(page.body, HasSubstr(R"(data-page="locked-newer")"));
    // The stored version comes from the data, so it must reach the page escaped.
    EXPECT_THAT(page.body, HasSubstr(fmt::format("version &lt;9&gt;, and this program is version {}.", APP_VERSION)));
  }
}

TEST_F(ServerTest, AStartThatFailsSaysWhichStepDid) {
  // The database path is a file, so no folder can be made there; port 0 lets the system choose a
  // free port.
  EXPECT_THAT(start_server(state().db_path, {"127.0.0.1", 0}).error().text, StartsWith("create data dir: "));
  // The folder exists, but the fixture's server already holds this port.
  EXPECT_THAT(start_server(data_dir(), {"127.0.0.1", port()}).error().text, StartsWith("bind 127.0.0.1:"));
}

}  // namespace
}  // namespace vendalune::test
