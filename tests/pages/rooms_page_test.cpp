#include "support/hostel.h"

namespace vendalune::test {
namespace {

using RoomsPageTest = Hostel;

TEST_F(RoomsPageTest, TheExtraChargeIsWrittenAsThePropertyWritesMoney) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1234.5", 2, "1,234.50"}, {"0.05", 2, "0.05"}, {"100", 3, "100.000"}, {"999.5", 0, "1,000"}, {"2.5", 0, "3"}};
  EXPECT_THAT(owner().get("/rooms").body, Not(HasSubstr("data-rt-extra")));
  for (const auto& [fee, decimals, amount] : cases) {
    sql("UPDATE room_types SET extra_fee = ? WHERE id = 1", {fee});
    owner().put("/api/settings", fmt::format(R"({{"decimals":{}}})", decimals));
    EXPECT_THAT(owner().get("/rooms").body, HasSubstr(fmt::format("data-rt-extra>Extra guest: {}</p>", amount)));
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
  for (int sort = 3; sort <= 42; ++sort) {
    sql("INSERT INTO beds(room_id,label,sort) VALUES(5,?,?)", {std::to_string(sort), sort});
  }
  const std::string page = owner().get("/rooms").body;
  EXPECT_THAT(page, HasSubstr("Check-in 15:00 · Check-out 10:30</p>"));
  EXPECT_THAT(page, HasSubstr(R"(<select name="beds"><option value="1" selected>1</option>)"));
  EXPECT_THAT(page, HasSubstr(R"(<option value="40" selected>40</option></select>)"));
}

TEST_F(RoomsPageTest, WhatTheOwnerTypedIsNeverMarkupOrAPlaceholder) {
  ASSERT_EQ(owner().put("/api/rooms/1", R"({"name":"\"><x>{{home}}","floor":"<x>"})").status, 200);
  ASSERT_EQ(owner().put("/api/room-types/1", R"({"name":"<x>","note":"\"><x>"})").status, 200);
  EXPECT_THAT(owner().get("/rooms").body,
              testing::AllOf(HasSubstr("&quot;&gt;&lt;x&gt;&#123;&#123;home"), Not(HasSubstr("<x>"))));
}

}  // namespace
}  // namespace vendalune::test
