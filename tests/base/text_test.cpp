/*
 * Checks the basic text helpers: strict number parsing, UTF-8 decoding and lower case, HTML
 * escaping, and dates as day numbers. Where a range is small enough it is walked in full, and two
 * functions are held against each other, such as the validity test against the decoder or a date
 * against its day number.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/dates.h"
#include "base/html.h"
#include "base/unicode.h"

namespace vendalune::test {
namespace {

TEST(TextTest, WholeNumbersAreReadStrictly) {
  // An id takes leading zeros but no sign, while parse_i64 takes one sign. The last text below is
  // one above INT64_MAX and must fail rather than wrap.
  EXPECT_EQ(parse_id("007"), 7);
  EXPECT_EQ(parse_id("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(parse_i64("+5"), 5);
  EXPECT_EQ(parse_i64("-9223372036854775808"), INT64_MIN);
  for (const char* text : {"+5", "-5"}) EXPECT_FALSE(parse_id(text)) << text;
  for (const char* text : {"", "+", "+-5", " 5", "5a", "9223372036854775808"}) EXPECT_FALSE(parse_i64(text)) << text;
}

TEST(UnicodeTest, LowerCaseIsTheFullMapping) {
  const std::pair<const char*, const char*> cases[] = {
      {"Room 1", "room 1"},
      {"김 \u212AȺ Éx\xFF", "김 kⱥ éx\uFFFD"},
      {"ÄÖÜ Ж", "äöü ж"},
      {"İ", "i\u0307"},
      {"ΟΔΟΣ ΟΔΟΣ.", "οδος οδος."},
      {"Σ", "σ"},
      {"ΑΣ'Α", "ασ'α"},
  };
  for (const auto& [text, lower] : cases) EXPECT_EQ(to_lower(text), lower);
}

TEST(UnicodeTest, TrimsAndCountsCharactersRatherThanBytes) {
  EXPECT_EQ(trim("\u3000\t a b\u00A0\u0085"), "a b");
  EXPECT_EQ(trim(" \n"), "");
  // Three Hangul characters of three bytes and an emoji of four: 13 bytes, but 4 characters.
  EXPECT_EQ(character_count("한국어🌙"), 4U);
  EXPECT_EQ(first_chars("한국어", 2), "한국");
}

TEST(UnicodeTest, InvalidBytesAreReplaced) {
  // A stray byte, a lone continuation byte, an encoded surrogate and two sequences cut short. Each
  // gives one replacement character, whatever its number of bytes.
  for (const char* bytes : {"\xFF", "\x80", "\xED\xA0\x80", "\xE2\x82", "\xF0\x9F\x8C"}) {
    EXPECT_FALSE(is_valid_utf8(bytes));
    EXPECT_EQ(to_valid_utf8(fmt::format("a{}z", bytes)), "a\uFFFDz");
  }
}

TEST(UnicodeTest, TellsValidTextAsTheDecoderDoes) {
  // Text is valid exactly when the decoder has nothing to replace in it.
  const auto judged_alike = [](const std::string& text) {
    return is_valid_utf8(text) == (to_valid_utf8(text) == text);
  };
  std::vector<std::string> texts;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string two{static_cast<char>(first), static_cast<char>(second)};
      texts.push_back(two);
      // Continuation bytes run from 0x80 to 0xBF, so these are both ends of that range and values
      // outside it.
      for (const int third : {0x41, 0x80, 0xBF, 0xC0}) {
        const std::string three = two + static_cast<char>(third);
        if (first >= 0xE0) texts.push_back("ab" + three);
        for (const int fourth : {0x41, 0x80, 0xBF}) {
          if (first >= 0xF0) texts.push_back(three + static_cast<char>(fourth));
        }
      }
    }
  }
  EXPECT_EQ(std::ranges::count_if(texts, judged_alike), std::ssize(texts));
}

TEST(HtmlTest, EscapesEverythingButMarkup) {
  // Braces are escaped as well, while a piece that is already html() goes in as it is.
  EXPECT_EQ(html("<p>{}{}{}</p>", R"("&'<>{}한)", html("<br>"), 7).markup(),
            "<p>&quot;&amp;&#39;&lt;&gt;&#123;&#125;한<br>7</p>");
}

TEST(DatesTest, EveryDayOfTheAcceptedYearsMakesTheRoundTrip) {
  // Days count from 1970-01-01: 30 years of 365 days and 7 leap days make 10957.
  EXPECT_EQ(date_to_day("2000-01-01"), 10957);
  EXPECT_EQ(date_to_day("2100-12-31"), 47846);
  for (DayNumber day = 10957; day <= 47846; ++day) ASSERT_EQ(date_to_day(day_to_date(day)), day);
  // A Thursday, so Monday is 1.
  EXPECT_EQ(weekday_of(*date_to_day("2024-02-29")), 4);
}

TEST(DatesTest, AnyYearIsReadAsTheCalendarHasIt) {
  // The turns of the centuries that are, and are not, leap years.
  for (const int year : {0, 1, 4, 100, 400, 1900, 2000, 9999}) {
    const DayNumber first = any_date_to_day(fmt::format("{:04}-01-01", year)).value();
    // Year 10000 does not fit four digits, so the length of 9999, no leap year, is given directly.
    const DayNumber next = year < 9999 ? any_date_to_day(fmt::format("{:04}-01-01", year + 1)).value() : first + 365;
    EXPECT_EQ(next - first, year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 366 : 365) << year;
    for (DayNumber day = first; day < next; ++day) ASSERT_EQ(any_date_to_day(day_to_date(day)), day);
  }
  EXPECT_EQ(any_date_to_day("0000-01-01"), -719528);
  for (const char* date : {"1900-02-29", "0100-02-29", "0001-02-29", "2024-06-31", "2024-00-10", "2024-01-32",
                           "2a24-01-05", "2024-0a-05", "2024-01-0a", "2024-01-05x", "2024:01:05", "-024-01-05"}) {
    EXPECT_FALSE(any_date_to_day(date)) << date;
  }
}

TEST(DatesTest, RefusesWhatIsNoDateOrTime) {
  for (const char* date : {"2100-02-29", "2023-02-29", "1999-12-31", "2101-01-01", "2024-1-05", "2024/01/05",
                           "2024-01-05 ", "+024-01-05", "2024-04-31", "2024-13-01", "2024-01-00"}) {
    EXPECT_FALSE(date_to_day(date)) << date;
  }
  for (const char* time : {"24:00", "7:30", "07:60", "07.30", "+7:30"}) EXPECT_FALSE(valid_hhmm(time)) << time;
  EXPECT_TRUE(valid_hhmm("00:00") && valid_hhmm("23:59"));
}

TEST(DatesTest, InstantsAreWrittenInUtc) {
  EXPECT_EQ(format_iso_utc(-1), "1969-12-31T23:59:59Z");
  EXPECT_EQ(format_utc_time(1796293085), "2026-12-03 10:18 UTC");
  // The same instant as above: the stamp keeps the 5 seconds that the time in minutes drops.
  EXPECT_EQ(format_stamp(1796293085), "20261203-101805");
}

}  // namespace
}  // namespace vendalune::test
