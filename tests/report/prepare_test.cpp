/*
 * Checks how a report is prepared: a form posted by a cleaner comes back as the complete report,
 * with diagnostic facts and a fingerprint added. The tests fix which fields are kept, trimmed or
 * left out, how large each may be and which bad field a refusal names. They also check that
 * reports share one installation id and carry no personal data from failed requests. Most tests go
 * through prepare(), which starts from a valid form, so that a case states just what it changes.
 */
#include "base/build_info.h"
#include "base/crypto.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

using testing::ElementsAre;

constexpr std::string_view PNG = "\x89PNG\r\n\x1A\n";
constexpr std::string_view JPEG = "\xFF\xD8\xFF";

// Resizing pads the signature with zero bytes or cuts it. The default of 10 bytes leaves one over
// after three groups of three, so the Base64 text ends in "==", which one refusal case relies on.
std::string data_url(std::string_view type, std::string_view signature, std::size_t size = 10) {
  std::string bytes(signature);
  bytes.resize(size);
  return fmt::format("data:image/{};base64,{}", type, to_base64(bytes));
}

std::string repeated(std::string_view piece, int count) {
  std::string text;
  while (count-- > 0) text += piece;
  return text;
}

// Gives the keys in the order the object holds them, so the tests can check order as well as
// presence.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& entry : object.as_object()) keys.emplace_back(entry.key());
  return keys;
}

class PrepareReportTest : public App {
 protected:
  /// The least form that will do, with `changes` laid over it.
  Reply prepare(const JsonObject& changes = {}) const {
    JsonObject form{{"what", "It froze"}, {"kind", "bug"}, {"severity", "minor"}};
    // Assignment replaces a default or adds a new field, so a case can also spoil "what", "kind"
    // or "severity".
    for (const auto& [key, value] : changes) form[key] = value;
    return cleaner().post("/api/report/prepare", write_json(form));
  }
};

TEST_F(PrepareReportTest, HoldsTheFormAndTheListedFactsOnly) {
  sql(R"(INSERT INTO settings(key, val, updated_at) VALUES('timezone', '"Asia/Seoul"', 0), ('default_lang', '"ko"', 0))");
  const std::string picture = data_url("png", PNG);
  const Json report = prepare({{"what", " It froze\n"},
                               {"steps", nullptr},
                               {"actual", "멈춤"},
                               {"picture", picture},
                               {"contact", " me@example.org "},
                               {"contact_ok", true},
                               {"client", JsonObject{{"page", "/calendar"}}},
                               {"password", "ignored"}})
                          .json();

  const Json& diag = report.at("diag");
  // The time and the diagnostics are copied from the answer because they cannot be known
  // beforehand; the diagnostics get checks of their own below. The fingerprint is the first 12 hex
  // digits of a hash over kind, page, version and error code, the last empty here because no error
  // was recorded.
  const JsonObject expected{{"v", 1},
                            {"install_id", sql("SELECT val FROM meta WHERE name = 'install_id'")},
                            {"at", report.at("at")},
                            {"kind", "bug"},
                            {"severity", "minor"},
                            {"what", " It froze\n"},
                            {"steps", ""},
                            {"expected", ""},
                            {"actual", "멈춤"},
                            {"contact", "me@example.org"},
                            {"picture", picture},
                            {"fingerprint", sha256_hex(fmt::format("bug|/calendar|{}|", APP_VERSION)).substr(0, 12)},
                            {"diag", diag}};
  // Comparing the written JSON also fixes the order of the fields and shows that "password" was
  // dropped.
  EXPECT_EQ(write_json(report), write_json(expected));
  EXPECT_THAT(keys_of(diag), ElementsAre("app", "version", "commit", "built", "os", "arch", "schema_version", "sqlite",
                                         "uptime_s", "settings_lang", "timezone", "recent_errors", "client"));
  EXPECT_EQ(write_json(diag.at("schema_version")), sql("SELECT val FROM meta WHERE name = 'schema_version'"));
  EXPECT_THAT(
      write_json(diag),
      HasSubstr(R"("settings_lang":"ko","timezone":"Asia/Seoul","recent_errors":[],"client":{"page":"/calendar"})"));
}

TEST_F(PrepareReportTest, LeavesOutAnEmptyPictureAndAContactWithoutConsent) {
  // Consent must be the JSON value true; the text "true" does not count. A blank contact is left
  // out even with consent.
  for (const JsonObject& form : {JsonObject{{"contact", "me"}, {"picture", ""}},
                                 JsonObject{{"contact", "me"}, {"contact_ok", "true"}, {"picture", nullptr}},
                                 JsonObject{{"contact", "  "}, {"contact_ok", true}}}) {
    EXPECT_THAT(keys_of(prepare(form).json()), ElementsAre("v", "install_id", "at", "kind", "severity", "what", "steps",
                                                           "expected", "actual", "fingerprint", "diag"));
  }
}

TEST_F(PrepareReportTest, AcceptsEachFieldAtItsLimit) {
  // Limits count characters, not bytes: each of these takes three bytes in UTF-8, so the text has
  // 12,000 bytes. The spaces around "what" do not count towards its 4000.
  const std::string text = repeated("가", 4000);
  for (const std::string& picture : {data_url("png", PNG, 1 << 20), data_url("jpeg", JPEG, 3)}) {
    const JsonObject form{
        {"what", " " + text + " "}, {"steps", text}, {"contact", repeated("가", 200)}, {"picture", picture}};
    EXPECT_EQ(prepare(form).status, 200);
  }
}

TEST_F(PrepareReportTest, RefusesTheFirstFieldThatWillNotDo) {
  const std::string png = data_url("png", PNG);
  // Blank includes the ideographic space U+3000. Apart from "what", spaces do count, so 4001 of
  // them are too many for "expected". A picture must match its declared type, decode strictly and
  // stay within 1 MiB once decoded. Nine bytes encode without padding, and "éé" adds four bytes,
  // so the length still fits Base64 and just the characters are wrong.
  const std::pair<std::string_view, Json> cases[] = {
      {"what", " \n\u3000"},
      {"what", nullptr},
      {"what", Json(repeated("x", 4001))},
      {"steps", 5},
      {"expected", Json(repeated(" ", 4001))},
      {"actual", false},
      {"kind", "Bug"},
      {"severity", " minor"},
      {"picture", 1},
      {"picture", "data:image/jpeg;base64,"},
      {"picture", Json(data_url("PNG", PNG))},
      {"picture", Json(data_url("png", JPEG))},
      {"picture", Json(data_url("png", PNG, (1 << 20) + 1))},
      {"picture", Json(png.substr(0, png.find('=')))},
      {"picture", Json(png + "\n")},
      {"picture", Json(data_url("png", PNG, 9) + "éé")},
      {"contact", Json(repeated(" ", 201))},
      {"client", JsonArray()},
  };
  const std::string before = dump();
  for (const auto& [field, value] : cases) {
    // This value is itself invalid, so a refusal that names another field shows that field was
    // checked earlier.
    JsonObject form{{"client", 0}};  // The last field to be checked.
    form[field] = value;
    EXPECT_EQ(prepare(form).summary(), fmt::format(R"(400 {{"error":"invalid","field":"{}"}})", field))
        << write_json(value).substr(0, 60);
  }
  // A picture of 1 MiB takes more than 1.3 MiB as Base64 text; up to 4 MiB is read.
  EXPECT_EQ(prepare({{"ignored", repeated("x", 4 << 20)}}).status, 413);
  // A refused report leaves no trace, not even an installation id.
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(prepare({{"ignored", repeated("x", 3 << 20)}}).status, 200);
}

TEST_F(PrepareReportTest, AllReportsOfAnInstallationShareOneId) {
  // Capitals do not count as a valid id, so the requests below compete to replace it, and all of
  // them must return the one that was stored.
  sql("INSERT INTO meta VALUES('install_id', '0123456789ABCDEF')");
  std::array<Json, 8> ids;
  statuses_of_burst(ids.size(), [&](int index) {
    Reply reply = prepare();
    // Each request fills its own slot, so the calls share no element.
    ids.at(index) = reply.json().at("install_id");
    return reply;
  });

  // The GLOB drops an id holding anything but lower-case hex digits; the result is then empty and
  // fails the length check.
  const std::string stored = sql("SELECT val FROM meta WHERE name = 'install_id' AND val NOT GLOB '*[^0-9a-f]*'");
  EXPECT_EQ(stored.size(), 16);
  EXPECT_THAT(ids, testing::Each(Json(stored)));
}

TEST_F(PrepareReportTest, NamesAFailureByRouteAndCodeAndNoGuestOrAccount) {
  sql("INSERT INTO bookings(code, status, source, guest_name, guest_phone, created_at, updated_at) "
      "VALUES('A1', 'confirmed', 'phone', 'Greta Guest', '+49 5550123', 0, 0)");
  // Makes the update fail inside the database with a message that holds a name, which must not
  // reach the report.
  sql("CREATE TRIGGER broken BEFORE UPDATE ON users BEGIN SELECT RAISE(ABORT, 'Greta broke the disk'); END");
  ASSERT_EQ(owner().put("/api/users/2?q=Greta", R"({"name":"Greta"})").status, 500);

  const Reply reply = prepare();
  // The failure is kept as the route's pattern, so neither the id 2 nor the query text appears.
  EXPECT_THAT(reply.body, HasSubstr(R"(Z","route":"/api/users/:id","status":500,"code":"internal"}],"client":{})"));
  EXPECT_EQ(as_text(reply.json().at("fingerprint")),
            sha256_hex(fmt::format("bug||{}|internal", APP_VERSION)).substr(0, 12));
  for (const char* secret : {"Greta", "5550123", "disk", "Cleo", "Moon Hostel"}) {
    EXPECT_THAT(reply.body, Not(HasSubstr(secret)));
  }
}

TEST_F(PrepareReportTest, WorksWithADamagedSchemaVersion) {
  // This number stands in when the meta row is missing or not numeric. Spaces around a number are
  // accepted, so ' -5 ' gives -5. The deletion comes last because the updates need the row.
  sql("PRAGMA user_version = 7");
  const std::pair<std::string_view, int> cases[] = {
      {"UPDATE meta SET val = 'five'", 7}, {"UPDATE meta SET val = ' -5 '", -5}, {"DELETE FROM meta", 7}};
  for (const auto& [damage, version] : cases) {
    sql(fmt::format("{} WHERE name = 'schema_version'", damage));
    EXPECT_EQ(prepare().json().at("diag").at("schema_version"), version) << damage;
  }
}

}  // namespace
}  // namespace vendalune::test
