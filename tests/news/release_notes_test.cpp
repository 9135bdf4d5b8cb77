/*
 * Checks how versions are compared, which release notes a user gets to see, how a notes file is
 * read, and what the replies about news and the program contain. The comparison decides which
 * notes count as unseen, and the seen version kept for each user feeds it. The first tests call
 * the functions directly; those on `NewsTest` send requests through the whole app.
 */
#include "news/release_notes.h"

#include "base/build_info.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

TEST(ReleaseNotesTest, VersionsCompareNumberByNumber) {
  // Missing parts count as zero, and so do parts that cannot be read, which makes "1.0-rc" equal
  // to "1". Spaces, a plus sign and leading zeros are accepted. 18446744073709551616 is one more
  // than 64 bits can hold and counts as zero, while the number just below it, in the next list, is
  // still read.
  const std::pair<std::string_view, std::string_view> equal[] = {
      {"1.2.4", "1.2.4.0"}, {"1.2.4", " 1. +2 .04 "}, {"1", "1.0-rc"}, {"1", "1.-5."}, {"", "x.18446744073709551616"}};
  for (const auto& [left, right] : equal) EXPECT_TRUE(std::is_eq(compare_versions(left, right))) << right;

  const std::string_view ascending[] = {"0.0.1", "0.9", "0.9.0.1", "0.10", "1", "18446744073709551615"};
  for (std::size_t index = 1; index < std::size(ascending); ++index) {
    EXPECT_TRUE(std::is_lt(compare_versions(ascending[index - 1], ascending[index]))) << ascending[index];
  }
}

TEST(ReleaseNotesTest, ShowsWhatCameAfterTheSeenVersionUpToThisOne) {
  const std::string current(APP_VERSION);
  // The notes are out of order on purpose, as the result must come newest first. "999" is later
  // than the program and is left out. A blank seen version gives the current notes alone, whereas
  // "unreadable" compares as zero and gives all up to the current one.
  const std::vector<ReleaseNote> notes{{"0.0.9"}, {"999"}, {current}, {"0.0.10"}};
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {current}},
      {"  ", {current}},
      {"0.0.9", {current, "0.0.10"}},
      {"unreadable", {current, "0.0.10", "0.0.9"}},
      {current + ".0", {}},
      {"998", {}},
  };
  for (const auto& [seen, expected] : cases) {
    std::vector<std::string> shown;
    for (const ReleaseNote& note : release_notes_since(notes, seen)) shown.push_back(note.version);
    EXPECT_EQ(shown, expected) << seen;
  }
}

TEST(ReleaseNotesTest, ThisVersionHasItsNotesInBothLanguages) {
  EXPECT_EQ(load_release_notes().at(0).version, APP_VERSION);
  for (const ReleaseNote& note : load_release_notes()) {
    EXPECT_TRUE(date_to_day(as_text(note.date).value_or(""))) << note.version;
    EXPECT_FALSE(note.lines_en.as_array().empty()) << note.version;
    EXPECT_EQ(note.lines_ko.as_array().size(), note.lines_en.as_array().size()) << note.version;
  }
}

TEST(ReleaseNotesTest, ANotesFileIsReadLeniently) {
  const auto versions = [](std::string_view text) {
    std::string all;
    for (const ReleaseNote& note : read_release_notes(text)) {
      all += fmt::format("{} {} {} {};", note.version, write_json(note.date), write_json(note.lines_ko),
                         write_json(note.lines_en));
    }
    return all;
  };
  // The leading byte order mark is skipped, and entries without a non-empty text as version are
  // dropped. A missing date becomes null and missing lines an empty list, while the text under
  // "en" is kept although it is no list.
  EXPECT_EQ(versions("\xEF\xBB\xBF[{\"version\":\"1.0\"}, 7, {\"version\":\"\"}, {\"version\":2}, {\"date\":\"x\"},"
                     "{\"version\":\"0.9\", \"date\":\"2026-01-02\", \"ko\":[\"가\"], \"en\":\"as written\"}]"),
            "1.0 null [] [];0.9 \"2026-01-02\" [\"가\"] \"as written\";");
  for (const char* broken : {"", "{}", "[", "\"0.2.4\""}) EXPECT_EQ(versions(broken), "") << broken;
}

using NewsTest = App;

TEST_F(NewsTest, EachUserSeesTheNotesUntilTheyAcknowledgeThem) {
  const auto reply_with = [](const JsonArray& versions) {
    return write_json(JsonObject{{"current", APP_VERSION}, {"versions", versions}});
  };
  const ReleaseNote& note = load_release_notes().at(0);
  const auto reply_in = [&](const Json& lines) {
    return reply_with(JsonArray(1, JsonObject{{"version", note.version}, {"date", note.date}, {"lines", lines}}));
  };
  EXPECT_EQ(cleaner().get("/api/whatsnew").body, reply_with({})) << "a new user has missed nothing";

  // A new user starts with nothing unseen, so the seen version is emptied for all users, staff
  // included; the last check relies on that.
  sql("UPDATE users SET seen_version = ''");
  EXPECT_EQ(cleaner().with_header("accept-language", "ko").get("/api/whatsnew").body, reply_in(note.lines_ko));
  EXPECT_EQ(cleaner().with_header("accept-language", "ja").get("/api/whatsnew").body, reply_in(note.lines_en));

  EXPECT_EQ(cleaner().post("/api/whatsnew/seen", "").summary(), R"(200 {"ok":true})");
  EXPECT_EQ(cleaner().get("/api/whatsnew").body, reply_with({}));
  EXPECT_EQ(staff().get("/api/whatsnew").body, reply_in(note.lines_en));
}

TEST_F(NewsTest, AboutTellsAnyoneWhoShipsTheProgram) {
  const std::pair<std::string_view, std::string_view> starts[] = {
      {"version", APP_VERSION}, {"commit", BUILD_COMMIT}, {"copyright", "© 2026 "}, {"website", "https://"},
      {"contact", "mailto:"},   {"bugs", "mailto:"},      {"privacy", "https://"},  {"report", "/report"}};
  const JsonObject about = visitor().get("/api/about").json().as_object();
  // Has to stop the test on a mismatch, because the loop moves through the object in step with
  // `starts` and would run past a shorter one.
  ASSERT_EQ(about.size(), std::size(starts));
  for (const auto* entry = about.begin(); const auto& [key, start] : starts) {
    EXPECT_EQ(std::string_view(entry->key()), key);
    EXPECT_TRUE(as_text(entry->value()).value().starts_with(start)) << key;
    ++entry;
  }
}

}  // namespace
}  // namespace vendalune::test
