/*
 * Drives the settings and audit endpoints of a running server over HTTP. The owner saves through
 * PUT /api/settings, and the cleaner or the owner reads the result back in a separate request.
 * Where a save must fail, a `dump()` from before is compared with one from after. Some tests
 * follow the saved report address further, into the `connect-src` part of the
 * content-security-policy header, where saves and replies on other threads meet.
 */
#include <fmt/format.h>

#include <future>
#include <thread>

#include "support/app.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

class SettingsTest : public App {
 protected:
  Reply save(std::string_view body) const { return owner().put("/api/settings", body); }
  // `value` is spliced in as raw JSON, so a string has to bring its own quotes: `"UTC"` with them,
  // `3.8` without. That lets the tables below send wrong types as easily as wrong values.
  Reply save(std::string_view key, std::string_view value) const {
    return save(fmt::format(R"({{"{}":{}}})", key, value));
  }
  Json stored(std::string_view key) const { return cleaner().get("/api/settings").json().at(key); }
};

// One row has a known key with a value that is no number, the other an unknown key. The reply must
// fall back to 2 decimals and leave `foo` out. Comparing the whole body also pins the order of the
// keys and every default; only the property name comes from the fixture.
TEST_F(SettingsTest, RowsThatMakeNoSenseLeaveTheDefaults) {
  sql("INSERT INTO settings(key,val,updated_at) VALUES('decimals','abc',0),('foo','1',0)");
  EXPECT_EQ(cleaner().get("/api/settings").body,
            R"({"configured":false,"property_name":"Moon Hostel","country":"","currency":"","decimals":2,)"
            R"("thousands_sep":",","decimal_sep":".","tax_name":"","tax_rate":null,"tax_included":true,)"
            R"("city_tax_mode":"none","city_tax_amount":0,"timezone":"","day_boundary_hour":6,"checkin_time":"15:00",)"
            R"("checkout_time":"11:00","checkin_by_day":{},"checkout_by_day":{},"late_arrival_after":"22:00",)"
            R"("phone_cc":"","date_format":"YYYY-MM-DD","week_start":1,"default_lang":"en","business_name":"",)"
            R"("business_no":"","address":"","phone":"","email":"","hostel_mode":false,"child_free_age":5,)"
            R"("business_name_en":"","property_type":"","website":"","bank_name":"","bank_account":"",)"
            R"("bank_holder":"","report_url":""})");
}

TEST_F(SettingsTest, EveryPresetSaves) {
  const JsonArray presets = cleaner().get("/api/presets/countries").json().as_array();
  // An assertion that ends the test, since a short or empty list would let the loop below pass
  // without checking much.
  ASSERT_EQ(presets.size(), 30U);
  // All presets go into the same database, so each one must be accepted on top of the values that
  // the one before it left.
  for (const Json& preset : presets) {
    JsonObject body = preset.as_object();
    body["country"] = preset.at("code");
    body["default_lang"] = preset.at("lang");
    // What is left after this is sent as settings and looked up again under the same names, so a
    // new preset key that is not a setting has to be erased here too.
    for (const char* key : {"code", "name", "name_en", "lang"}) body.erase(key);

    const Reply reply = save(write_json(body));
    ASSERT_THAT(reply.summary(), StartsWith(R"(200 {"configured":true)")) << write_json(body);
    const Json now = owner().get("/api/settings").json();
    for (const auto& entry : body) EXPECT_EQ(write_json(now.at(entry.key())), write_json(entry.value()));
  }
}

TEST_F(SettingsTest, AValueComesBackAsWrittenOrTidied) {
  // Each row holds the key, the JSON that is sent and the JSON that must come back. `-0.0` has to
  // return as `0`, and spaces around a text are trimmed, even inside the times of
  // `checkin_by_day`.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"tax_rate", "3.8", "3.8"},
      {"tax_rate", "7.125", "7.125"},
      {"tax_rate", "100", "100"},
      {"tax_rate", "null", "null"},
      {"city_tax_amount", "12.5", "12.5"},
      {"city_tax_amount", "-0.0", "0"},
      {"country", R"(" XX ")", R"("XX")"},
      {"thousands_sep", R"("")", R"("")"},
      {"timezone", R"("UTC")", R"("UTC")"},
      {"timezone", R"("America/North_Dakota/Beulah")", R"("America/North_Dakota/Beulah")"},
      {"checkin_by_day", R"({"6":" 16:10 ","0":"13:00"})", R"({"6":"16:10","0":"13:00"})"},
      {"week_start", "6", "6"},
      {"phone", R"("+49 (0) 30-1")", R"("+49 (0) 30-1")"},
      {"email", R"("a@b.c")", R"("a@b.c")"},
      {"email", R"(" ")", R"("")"},
      {"website", R"("http://a.example:8080/x?y=@")", R"("http://a.example:8080/x?y=@")"},
      {"property_type", R"("")", R"("")"},
      {"property_name", R"(" 달빛 ")", R"("달빛")"},
  };
  for (const auto& [key, sent, kept] : cases) {
    // The comma after the value closes the match: without it, a kept `7` would also be found in
    // `7.125`. A key that ends the object, as `report_url` does in the GET reply, has no such
    // comma and cannot be listed above.
    EXPECT_THAT(save(key, sent).body, HasSubstr(fmt::format(R"("{}":{},)", key, kept)));
    EXPECT_EQ(write_json(stored(key)), kept);
  }
}

// Every bad value is sent between a good field and another bad one. For `decimals` and `4` the
// body is `{"address":"Good","decimals":4,"hostel_mode":"bad"}`: the reply must name `decimals`,
// and the good address must not be stored. First means first in the body, not in the order of the
// GET reply, where `website` comes after `hostel_mode`.
TEST_F(SettingsTest, ARefusalNamesItsFirstBadFieldAndChangesNothing) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"configured", {"true"}},
      {"property_name", {R"("  ")", "null"}},
      {"country", {R"("de")", R"("")", R"("ZZ")"}},
      {"currency", {R"("eur")", R"("EU")"}},
      {"decimals", {"2.0", "-1", "4", R"("2")"}},
      {"thousands_sep", {R"(" ,")", R"("_")"}},
      {"decimal_sep", {R"("")"}},
      {"tax_name", {R"("VAT\n")", '"' + std::string(41, 'x') + '"'}},
      {"tax_rate", {"100.5", "7.1234", "-1", R"("7")"}},
      {"tax_included", {"1"}},
      {"city_tax_mode", {R"("None")"}},
      {"city_tax_amount", {"null", "1e308"}},
      {"timezone", {R"("Berlin")", R"("Europe/")", R"("a/b/c/d")", R"("Europe/Köln")"}},
      {"day_boundary_hour", {"24"}},
      {"late_arrival_after", {R"("9:00")"}},
      {"checkout_by_day", {"[]", R"({"7":"10:00"})", R"({"01":"10:00"})", R"({"1":"24:00"})"}},
      {"phone_cc", {R"("")", R"("+49")", "49"}},
      {"date_format", {R"("DD-MM-YYYY")"}},
      {"week_start", {"2", "1.0"}},
      {"default_lang", {R"("zh")"}},
      {"phone", {R"("030/1")"}},
      {"email", {R"("a@b")", R"("a@b..c")", R"("@b.c")", R"("a@b@c.d")", R"("a b@c.d")"}},
      {"child_free_age", {"18"}},
      {"property_type", {R"("inn")"}},
      {"website",
       {R"("a.example")", R"("HTTP://a.example")", R"("http://localhost")", R"("http://-a.example")",
        R"("http://a.example:")", R"("http://a.example/x y")", R"("http://")"}},
      {"bank_account", {R"("DE12")"}},
      {"report_url", {R"("http://a.example")", R"("https://a.example;script-src")"}},
  };
  const std::string before = dump();
  for (const auto& [key, values] : cases) {
    for (const std::string& value : values) {
      const std::string body = fmt::format(R"({{"address":"Good","{}":{},"hostel_mode":"bad"}})", key, value);
      EXPECT_EQ(save(body).summary(), refused_field(key)) << value;
    }
  }
  // The two separators must differ, and a field that is sent alone is compared with the stored or
  // default one: "." clashes with the default decimal separator, "," with the default thousands
  // separator. When both are sent and clash, the first in the body is named.
  EXPECT_EQ(save(R"({"thousands_sep":"."})").summary(), refused_field("thousands_sep"));
  EXPECT_EQ(save(R"({"decimal_sep":","})").summary(), refused_field("decimal_sep"));
  EXPECT_EQ(save(R"({"decimal_sep":".","thousands_sep":"."})").summary(), refused_field("decimal_sep"));
  EXPECT_EQ(dump(), before);
}

TEST_F(SettingsTest, OnlyRealChangesAreAudited) {
  // `decimals` is sent with its default of 2. That is no change for the audit trail, yet it does
  // get a row, as the last query shows.
  save(R"({"property_name":"Sun","decimals":2,"tax_rate":10,"checkin_by_day":{"1":"10:00","2":"11:00"}})");
  // The same values in another spelling: 10.0 for 10, and the days in the other order. Values are
  // compared by meaning, so no second audit row may appear.
  save(R"({"property_name":"Sun","tax_rate":10.0,"checkin_by_day":{"2":"11:00","1":"10:00"}})");
  EXPECT_EQ(sql("SELECT user_id, action, detail FROM audit"),
            R"(1|settings.update|{"keys":["property_name","tax_rate","checkin_by_day"],"changes":{)"
            R"("property_name":["Moon Hostel","Sun"],"tax_rate":[null,10],)"
            R"("checkin_by_day":[{},{"1":"10:00","2":"11:00"}]}})");
  EXPECT_EQ(sql("SELECT key, updated_by FROM settings ORDER BY key"), "checkin_by_day|1\ndecimals|1\ntax_rate|1");
}

TEST_F(SettingsTest, ASaveThatCannotBeAuditedLeavesNoTrace) {
  // The trigger makes the audit insert fail inside the save. The settings must then be undone with
  // it, and the origin held in memory must stay unset as well, or the policy would allow an
  // address that is not stored.
  sql("CREATE TRIGGER full BEFORE INSERT ON audit BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  const std::string before = dump();
  EXPECT_EQ(save(R"({"property_name":"Sun","report_url":"https://a.example"})").summary(),
            R"(500 {"error":"internal"})");
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(state().connect_origin.load(), std::nullopt);
}

TEST_F(SettingsTest, ThePolicyAllowsTheReportAddressThatWasSavedLast) {
  const auto policy = [&] { return visitor().get("/health").header("content-security-policy"); };
  // Which of the 12 saves comes last is left to chance, so the policy is compared with what is
  // stored, not with a fixed address. The addresses have no path, so the stored text is also the
  // origin that the header lists.
  statuses_of_burst(12, [&](int index) { return save("report_url", fmt::format(R"("https://r{}.example")", index)); });
  EXPECT_THAT(policy(),
              testing::EndsWith(fmt::format("connect-src 'self' {}", stored("report_url").as_string().c_str())));

  save("report_url", R"("")");
  EXPECT_THAT(policy(), Not(HasSubstr("example")));
}

TEST_F(SettingsTest, AReplyFinishedDuringASaveWaitsForItAndAllowsItsOrigin) {
  // This connection keeps the database, so that the save passes its gate, takes hold of the origin and then waits.
  Db db = must(open_db(state().db_path));
  // `BEGIN IMMEDIATE` takes SQLite's write lock at once, without writing anything, and holds it
  // until the `COMMIT` below.
  must(db_exec(db, "BEGIN IMMEDIATE;"));
  auto saving = std::async(std::launch::async, [&] { return save("report_url", R"("https://bugs.example/in")"); });
  // These pauses only put the requests in order; how long anything takes is never measured.
  constexpr std::chrono::milliseconds IN_TURN{300};
  std::this_thread::sleep_for(IN_TURN);
  auto answered_at_once = std::async(std::launch::async, [&] { return visitor().get("/health"); });
  auto answered_on_the_pool = std::async(std::launch::async, [&] { return cleaner().get("/api/me"); });
  std::this_thread::sleep_for(IN_TURN);
  // The thread that moves every connection's bytes is not the one that waits.
  auto unreadable = std::async(std::launch::async, [&] {
    TcpClient client(port());
    client.send("not http\r\n\r\n");
    return parse_reply(client.receive_all());
  });
  // The 400 has to arrive while the lock is still held, so this check must stay ahead of the
  // `COMMIT`. The ten seconds only turn a hang into a failure.
  ASSERT_EQ(unreadable.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(unreadable.get().status, 400);
  must(db_exec(db, "COMMIT;"));

  EXPECT_EQ(saving.get().status, 200);
  for (auto* reading : {&answered_at_once, &answered_on_the_pool}) {
    EXPECT_THAT(reading->get().header("content-security-policy"),
                testing::EndsWith("; connect-src 'self' https://bugs.example"));
  }
}

TEST_F(SettingsTest, TheAuditTrailIsListedNewestFirst) {
  // Fills ids 1 to 200 with the time 1. The next insert adds 201 and 202 with the time 9, and 203
  // with the time 0. Newest first goes by time and then by id, so 202 leads and 203 does not,
  // although its id is the highest.
  sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 200) "
      "INSERT INTO audit(at,action,detail) SELECT 1, 'old', '{}' FROM n");
  sql(R"(INSERT INTO audit(at,user_id,action,detail) VALUES(9,2,'a','{"id":1}'),(9,NULL,'b','?'),(0,1,'c','{}'))");

  // The empty pair is skipped, the last `limit` wins and `002` counts as 2. A detail that is not
  // JSON is shown as `{}`.
  EXPECT_EQ(owner().get("/api/audit?limit=5&&limit=002").body,
            R"([{"id":202,"at":9,"user_id":null,"user_name":null,"action":"b","detail":{}},)"
            R"({"id":201,"at":9,"user_id":2,"user_name":"Sam","action":"a","detail":{"id":1}}])");
  // Names are case-sensitive: `LIMIT` is ignored and the default of 50 applies.
  EXPECT_EQ(owner().get("/api/audit?LIMIT=1").json().as_array().size(), 50U);
  EXPECT_EQ(owner().get("/api/audit?limit=200").json().as_array().size(), 200U);
  // Only plain digits from 1 to 200 pass. `%35` is an encoded 5 and is refused all the same, and
  // the last value is too large for 64 bits.
  for (const char* query : {"limit", "limit=0", "limit=201", "limit=+5", "limit=%35", "limit=99999999999999999999"}) {
    EXPECT_EQ(owner().get(fmt::format("/api/audit?{}", query)).summary(), refused_field("limit")) << query;
  }
}

}  // namespace
}  // namespace vendalune::test
