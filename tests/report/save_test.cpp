/*
 * Checks that a prepared report is saved as an indented JSON file in the data folder's "reports"
 * directory. Most tests post to the API as a cleaner and read back the file named in the answer;
 * one calls the writer directly to fix the clock. The last test covers the report page, whose send
 * button depends on a stored address.
 */
#include "report/report_file.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

class SaveReportTest : public App {
 protected:
  Path folder() const { return data_dir() / "reports"; }
  Reply save(std::string_view body) const { return cleaner().post("/api/report/save", body); }
  std::string content_of(const Reply& saved) const {
    return must(read_file(folder() / as_text(saved.json().at("file")).value()));
  }
};

TEST_F(SaveReportTest, WritesTheReportAsItComes) {
  // Just the "report" member is written, with its keys in the order given; "other" is dropped.
  const Reply reply = save(R"({"report":{"z":"한\n글","diag":{"list":[1.5,{}],"none":[]}},"other":1})");
  EXPECT_THAT(reply.summary(), StartsWith(R"(200 {"file":"report-2)"));
  EXPECT_EQ(content_of(reply), R"({
  "z": "한\n글",
  "diag": {
    "list": [
      1.5,
      {}
    ],
    "none": []
  }
})");
}

TEST_F(SaveReportTest, SimultaneousSavesNeverOverwriteOneAnother) {
  std::array<Reply, 24> replies;
  statuses_of_burst(replies.size(), [&](int index) {
    return replies.at(index) = save(fmt::format(R"({{"report":{{"n":{}}}}})", index));
  });
  for (std::size_t index = 0; index < replies.size(); ++index) {
    // Each file must hold its own request's number, so a shared name would show up as a wrong one.
    EXPECT_EQ(content_of(replies[index]), fmt::format("{{\n  \"n\": {}\n}}", index));
  }
}

TEST_F(SaveReportTest, OneSecondHasNinetyNineNames) {
  constexpr UnixTime NOW = 1796293085;
  std::vector<std::string> names(99);
  // With the clock fixed, the second file gets "-2" and the 99th "-99"; the next attempt fails
  // instead of overwriting.
  for (std::string& name : names) name = must(write_report_file(folder(), NOW, JsonObject()));
  EXPECT_EQ(names[0], "report-20261203-101805.json");
  EXPECT_EQ(names[1], "report-20261203-101805-2.json");
  EXPECT_EQ(names[98], "report-20261203-101805-99.json");
  EXPECT_FALSE(write_report_file(folder(), NOW, JsonObject()));
}

TEST_F(SaveReportTest, RefusesWhatIsNoReportAndAdmitsAFailure) {
  for (const char* body : {"{}", R"({"report":[]})", R"({"report":null})"}) {
    EXPECT_EQ(save(body).summary(), R"(400 {"error":"invalid","field":"report"})");
  }
  // The folder is not created until there is a report to write.
  EXPECT_FALSE(path_exists(folder()));

  // A plain file at the folder's path makes the write fail.
  must(write_private_file(folder(), "a file in the folder's place"));
  EXPECT_EQ(save(R"({"report":{}})").summary(), R"(500 {"error":"internal"})");
}

TEST_F(SaveReportTest, ThePageOffersSendingOnlyWithAnEndpoint) {
  const std::string without = staff().get("/report").body;
  EXPECT_THAT(without, HasSubstr(R"(<p class="muted" data-report-no-url>)"));
  EXPECT_THAT(without, Not(HasSubstr("data-report-send")));

  // The setting is JSON text, so its \" is first read as a quote and then escaped for the
  // attribute.
  sql("INSERT INTO settings(key, val, updated_at) VALUES('report_url', ?, 0)", {R"("https://r.example/?a=1&b=\"")"});
  EXPECT_THAT(
      staff().get("/report").body,
      HasSubstr(R"(<button type="button" data-report-send data-url="https://r.example/?a=1&amp;b=&quot;">Send<)"));
}

}  // namespace
}  // namespace vendalune::test
