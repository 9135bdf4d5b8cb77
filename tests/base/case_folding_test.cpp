// A search lowers only the texts that could hold what it looks for, and must find what lowering them all would.
#include "base/case_folding.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/unicode.h"

namespace vendalune {
namespace {

bool has_ascii(std::string_view text) {
  // The bytes of a longer UTF-8 character are all 0x80 or above. Without the cast a signed char
  // would make them negative, and so less than 0x80.
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(CaseFoldingTest, OnlyTheKelvinSignAndTheDottedCapitalILowerToAscii) {
  std::u32string lowering_to_ascii;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (has_ascii(to_lower(to_utf8({&c, 1})))) lowering_to_ascii += c;
  }
  // The first lowers to "i" with a combining dot, the second to "k", so a search for plain ASCII
  // can match text that has no such ASCII letter.
  EXPECT_EQ(lowering_to_ascii, U"\u0130\u212A");
}

TEST(CaseFoldingTest, FindsWhatLoweringEverythingFinds) {
  const std::vector<std::string> texts{
      "",        "O'Brien",  "EMMA SMITH",    "Jürgen MÜLLER", "mu\u0308ller",         "ΟΔΥΣΣΕΥΣ",
      "ΣΑΣ σας", "İstanbul", "\u212Aelvin K", "ǄEMAL ǅemal",   "김민지 010-1000-1237", "guest12@EXAMPLE.org"};
  const std::vector<std::string> searches{"",  "o'b", "smith", "müller", "Ü",  "u\u0308", "ς",   "σ",  "ΣΣ",
                                          "i", "i̇st", "İST",   "k",      "ke", "kelvin",  "ǆem", "민", "EXAMPLE"};
  for (const std::string& search : searches) {
    const std::string lower = to_lower(search);
    const LoweredText folded(lower);
    for (const std::string& text : texts) {
      EXPECT_EQ(folded.is_in(text), to_lower(text).find(lower) != std::string::npos) << text << " / " << search;
    }
  }
}

TEST(CaseFoldingTest, BeginningsTakeEveryCaseOfTheFirstAsciiCharacters) {
  using Forms = std::vector<std::string>;
  // B has two forms and K three, with the Kelvin sign, which makes 6. The x would double that to
  // 12, over the limit, so the beginning stops before it.
  EXPECT_EQ(case_forms_of_beginning("bk-1x", 6), (Forms{"BK-1", "Bk-1", "B\u212A-1", "bK-1", "bk-1", "b\u212A-1"}));
  EXPECT_EQ(case_forms_of_beginning("a1", 1), Forms{});
  EXPECT_EQ(case_forms_of_beginning("12ab", 2), (Forms{"12A", "12a"}));
  EXPECT_EQ(case_forms_of_beginning("äb", 64), Forms{});
  // Stops before the i, since "i" with the dot is also what U+0130 lowers to.
  EXPECT_EQ(case_forms_of_beginning("xi\u0307", 64), (Forms{"X", "x"}));
}

}  // namespace
}  // namespace vendalune
