/*
 * Checks the HTML of the rooms page against rows written straight into the database or through the
 * API. Prices follow the property's money format in the text but stay plain numbers in the edit
 * form. Odd rows must still give a usable form, and typed text must come out escaped.
 */
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using RoomsPageTest = Hostel;

TEST_F(RoomsPageTest, TheExtraChargeIsWrittenAsThePropertyWritesMoney) {
  // Halves round away from zero: with no decimals, 2.5 becomes 3 and 999.5 becomes 1,000, which
  // also gains its separator.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1234.5", 2, "1,234.50"}, {"0.05", 2, "0.05"}, {"100", 3, "100.000"}, {"999.5", 0, "1,000"}, {"2.5", 0, "3"}};
  EXPECT_THAT(owner().get("/rooms").body, Not(HasSubstr("data-rt-extra")));
  for (const auto& [fee, decimals, amount] : cases) {
    sql("UPDATE room_types SET extra_fee = ? WHERE id = 1", {fee});
    owner().put("/api/settings", fmt::format(R"({{"decimals":{}}})", decimals));
    EXPECT_THAT(owner().get("/rooms").body, HasSubstr(fmt::format("data-rt-extra>Extra guest: {}</p>", amount)));
  }
}

TEST_F(RoomsPageTest, TheEditFormWritesTheFeeAsTheNumberItIs) {
  // The input gets plain digits without an exponent or trailing zeros. Text that is no finite
  // number shows as 0.
  const std::pair<const char*, const char*> cases[] = {
      {"15000", "15000"},    {"1000.0", "1000"}, {"12.50", "12.5"}, {"0.125", "0.125"},
      {"1e-7", "0.0000001"}, {"2e3", "2000"},    {"abc", "0"},      {"inf", "0"},
  };
  for (const auto& [stored, shown] : cases) {
    sql("UPDATE room_types SET extra_fee = ? WHERE id = 1", {stored});
    const std::string page = owner().get("/rooms").body;
    const std::string_view card = std::string_view(page).substr(page.find(R"(id="type-1")"));
    // Stops at the end of this type's section, so another type's form cannot satisfy the check.
    EXPECT_THAT(card.substr(0, card.find("</section>")),
                HasSubstr(fmt::format(R"(<input name="extra_fee" inputmode="decimal" value="{}">)", shown)))
        << stored;
  }
}

TEST_F(RoomsPageTest, WithoutHostelModeOnlyADormTypeStillOffersItsKind) {
  EXPECT_THAT(owner().get("/rooms").body, Not(HasSubstr("data-hostel-off-warn")));

  owner().put("/api/settings", R"({"hostel_mode":false})");
  EXPECT_THAT(owner().get("/rooms").body,
              testing::AllOf(HasSubstr("data-hostel-off-warn"), HasSubstr(R"(<option value="dorm" selected>)"),
                             Not(HasSubstr(R"(<option value="dorm">)"))));
}

TEST_F(RoomsPageTest, RowsThatNoWriteWouldLeaveStillShowSensibly) {
  sql("UPDATE room_types SET checkin_time = '', checkout_time = '10:30' WHERE id = 1");
  sql("DELETE FROM beds WHERE room_id = 4");
  // With forty more beds in room 5, the select still ends at 40 and marks it. Room 4, now without
  // beds, gets 1.
  for (int sort = 3; sort <= 42; ++sort) {
    sql("INSERT INTO beds(room_id,label,sort) VALUES(5,?,?)", {std::to_string(sort), sort});
  }
  const std::string page = owner().get("/rooms").body;
  EXPECT_THAT(page, HasSubstr("Check-in 15:00 · Check-out 10:30</p>"));
  EXPECT_THAT(page, HasSubstr(R"(<select name="beds"><option value="1" selected>1</option>)"));
  EXPECT_THAT(page, HasSubstr(R"(<option value="40" selected>40</option></select>)"));
}

TEST_F(RoomsPageTest, WhatTheOwnerTypedIsNeverMarkupOrAPlaceholder) {
  // Braces are escaped too, so a name holding a placeholder is not filled in by the template.
  ASSERT_EQ(owner().put("/api/rooms/1", R"({"name":"\"><x>{{home}}","floor":"<x>"})").status, 200);
  ASSERT_EQ(owner().put("/api/room-types/1", R"({"name":"<x>","note":"\"><x>"})").status, 200);
  EXPECT_THAT(owner().get("/rooms").body,
              testing::AllOf(HasSubstr("&quot;&gt;&lt;x&gt;&#123;&#123;home"), Not(HasSubstr("<x>"))));
}

}  // namespace
}  // namespace vendalune::test
