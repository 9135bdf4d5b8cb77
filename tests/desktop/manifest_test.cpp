#include "updater/manifest.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "shell/app_config.h"
#include "updater/endpoint.h"

namespace vendalune::test {
namespace {

/// What version 0.2.4 on the platform "here" makes of a good manifest with these changes.
std::string outcome(const JsonObject& changes) {
  JsonObject manifest{{"version", "0.2.5"},
                      {"platforms", JsonObject{{"there", JsonObject{{"url", "u0"}, {"signature", "s0"}}},
                                               {"here", JsonObject{{"url", "u1"}, {"signature", "s1"}}}}}};
  for (const auto& [key, value] : changes) manifest[key] = value;

  const auto read = read_manifest(write_json(manifest), "0.2.4", "here");
  if (!read) return read.error().text;
  const std::optional<Update>& update = *read;
  if (!update) return "none";
  const UpdateOffer& offer = update->offer;
  return fmt::format("{} {} {} [{}] [{}] [{}]", offer.version, update->url, update->signature, offer.date,
                     offer.note_ko, offer.note_en);
}

TEST(Manifest, OffersOnlyANewerVersion) {
  for (const std::string version : {"0.2.5", "0.2.10", "0.10.0", "1.0.0", "0.2.5-rc.1", "0.3.0+build-7", "0.2.5-0",
                                    "0.2.5-0a.-.x-y", "0.2.5-rc.10+007.b--1", "10.20.30"}) {
    EXPECT_EQ(outcome({{"version", version}}), version + " u1 s1 [] [] []");
  }
  for (const char* version : {"0.2.4", "0.2.3", "0.1.99", "0.2.4-rc.1", "0.2.4+later"}) {
    EXPECT_EQ(outcome({{"version", version}}), "none") << version;
  }
  // Semantic versions have no leading zeros in their numbers, and no empty identifiers.
  for (const char* version : {"",
                              "1",
                              "1.0",
                              "1.0.0.0",
                              "1..0",
                              "1.0.x",
                              "1.0.0-a&b",
                              "99999999999999999999.0.0",
                              "00.2.5",
                              "0.02.5",
                              "0.2.05",
                              "0.2.5-",
                              "0.2.5-beta..1",
                              "0.2.5-beta.",
                              "0.2.5-.beta",
                              "0.2.5-beta.01",
                              "0.2.5-00",
                              "0.2.5+",
                              "0.2.5+a..b",
                              "0.2.5+a+b",
                              "0.2.5-+b",
                              "+0.2.5",
                              "-0.2.5",
                              "0.2.5 ",
                              "v0.2.5",
                              "0.2.+5",
                              "0.2.-5"}) {
    EXPECT_EQ(outcome({{"version", version}}), "invalid manifest: version") << version;
  }
}

TEST(Manifest, GivesTheDownloadOfThisPlatformOrSaysWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"platforms":null, "url":"top", "signature":"s2"})", "0.2.5 top s2 [] [] []"},
      {R"({"url":"top", "signature":"s2"})", "0.2.5 u1 s1 [] [] []"},
      {R"({"platforms":{"there":{"url":"u0", "signature":"s0"}}})", "the manifest has no entry for here"},
      {R"({"platforms":{}, "version":"0.2.4"})", "none"},
      {R"({"platforms":{"here":{"url":"u1"}}})", "invalid manifest: signature"},
      {R"({"platforms":{"here":{"url":7, "signature":"s1"}}})", "invalid manifest: url"},
      {R"({"pub_date":"2026-12-31T23:30:00-09:00"})", "0.2.5 u1 s1 [2026-12-31] [] []"},
      {R"({"pub_date":"2026-12-31t23:30:00.125z"})", "0.2.5 u1 s1 [2026-12-31] [] []"},
      {R"({"pub_date":"2026-02-30T00:00:00Z"})", "invalid manifest: pub_date"},
      {R"({"pub_date":"2026-12-31garbage"})", "invalid manifest: pub_date"},
      {R"({"pub_date":"2026-12-31T23:30:00."})", "invalid manifest: pub_date"},
      {R"({"pub_date":"2026-12-31T23:30:00+0900"})", "invalid manifest: pub_date"},
      {R"({"pub_date":20261231})", "invalid manifest: pub_date"},
  };
  for (const auto& [changes, expected] : cases) {
    EXPECT_EQ(outcome(parse_json(changes).value_or(nullptr).as_object()), expected) << changes;
  }
  for (const char* text : {"", "[]", "<html>Sign in to the Wi-Fi</html>"}) {
    EXPECT_FALSE(read_manifest(text, "0.2.4", "here")) << text;
  }
}

TEST(Manifest, TakesTheDayOfAnyRfc3339DateTimeWithEveryFieldInItsRange) {
  const std::pair<const char*, const char*> dates[] = {
      {"1999-12-31T23:59:59Z", "1999-12-31"},      {"2101-01-01T00:00:00Z", "2101-01-01"},
      {"0000-01-01T00:00:00Z", "0000-01-01"},      {"9999-12-31T23:59:60.999+23:59", "9999-12-31"},
      {"2000-02-29T12:00:00-00:00", "2000-02-29"}, {"2024-02-29 12:00:00z", "2024-02-29"},
  };
  for (const auto& [pub_date, date] : dates) {
    EXPECT_EQ(outcome({{"pub_date", pub_date}}), fmt::format("0.2.5 u1 s1 [{}] [] []", date)) << pub_date;
  }
  for (const char* pub_date : {
           "2026-12-31T99:99:99Z",      "2026-12-31T24:00:00Z",      "2026-12-31T23:60:00Z", "2026-12-31T23:59:61Z",
           "2026-12-31T23:30:00+24:00", "2026-12-31T23:30:00-09:60", "2026-13-01T00:00:00Z", "2026-00-10T00:00:00Z",
           "2026-04-31T00:00:00Z",      "2026-01-00T00:00:00Z",      "1900-02-29T00:00:00Z", "2100-02-29T00:00:00Z",
           "12026-01-01T00:00:00Z",     "226-01-01T00:00:00Z",       "2026-1-01T00:00:00Z",  "2026-12-31",
           "2026-12-31T1:00:00Z",       "2026-12-31T+1:00:00Z",      "-202-12-31T00:00:00Z", "2026-12-31T23:30:00+09",
       }) {
    EXPECT_EQ(outcome({{"pub_date", pub_date}}), "invalid manifest: pub_date") << pub_date;
  }
}

TEST(Manifest, NotesBecomeBulletLinesOrStayAsTheyAre) {
  const std::pair<const char*, std::string> cases[] = {
      {"\u3000{\"ko\":[\"하나\"], \"en\":[\"One\", 2, null, \"Two\"]}\n", "[• 하나] [• One\n• Two]"},
      {R"({"ko":["하나"], "en":"not a list"})", "[• 하나] []"},
      {R"(["JSON, but no object"])", "[] []"},
      {"  Faster.\nSafer. ", "[Faster.\nSafer.] [Faster.\nSafer.]"},
  };
  for (const auto& [notes, expected] : cases) EXPECT_EQ(outcome({{"notes", notes}}), "0.2.5 u1 s1 [] " + expected);
}

TEST(UpdateEndpoint, IsReplacedOnlyByAValidHttpsAddress) {
  for (const char* url :
       {"https://a.example", "https://a.example:8443/m.json?at=1:2", "https://[::1]/", "https://[::1]:1"}) {
    EXPECT_EQ(update_endpoint(url), url);
  }
  for (const char* url :
       {"http://a.example/", "HTTPS://a.example/", " https://a.example/", "https://", "https://:1/",
        "https://a.example/a b", "https://a.example:65536/", "https://a.example:x/", "https://[::1/"}) {
    EXPECT_EQ(update_endpoint(url), UPDATE_ENDPOINT) << url;
  }
  EXPECT_EQ(update_endpoint(std::nullopt), UPDATE_ENDPOINT);
}

TEST(UpdateEndpoint, TakesEveryValidHttpsAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://name@127.0.0.1:8443/latest.json", "https://name@127.0.0.1:8443/latest.json"},
      {"https://name:secret@a.example/m.json", "https://name:secret@a.example/m.json"},
      {"https://@a.example/", "https://@a.example/"},
      {"https://a_b~c.example/", "https://a_b~c.example/"},
      // As the system's HTTPS client would have a host: decoded, in lower case.
      {"https://A%2Db.Example/Latest.json", "https://a-b.example/Latest.json"},
      {"https://a.example:08443", "https://a.example:08443"},
      {"https://a.example?at=1#top", "https://a.example?at=1#top"},
      // An empty port is the default one. Dropped, it cannot trouble that client either.
      {"https://a.example:/m.json", "https://a.example/m.json"},
      {"https://name@[::1]:/", "https://name@[::1]/"},
  };
  for (const auto& [url, used] : cases) EXPECT_EQ(update_endpoint(url), used) << url;
  for (const char* url : {"https://name@/", "https://name@:8443/", "https://a.example:1:2/", "https://a<b.example/",
                          "https://a%zzb.example/", "https://[zz]/"}) {
    EXPECT_EQ(update_endpoint(url), UPDATE_ENDPOINT) << url;
  }
}

}  // namespace
}  // namespace vendalune::test
