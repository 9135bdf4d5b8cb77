// Taking a booking.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using CreateBookingTest = Hostel;

TEST_F(CreateBookingTest, StoresTheHeaderTheLinesAndALogEntry) {
  const UnixTime before = now_unix();
  EXPECT_EQ(try_to_book({line("r2"), line("b3", "2030-05-11", "2030-05-14")}, R"({
      "guest_name":" 김민지\n","guest_phone":"+82 (10) 1234-5678","guest_email":"min@example.org","guest_country":"KR",
      "guest_gender":" female ","eta":" 09:30 ","note":"late\nbus","vehicle":"12가3456","hold_hours":5,
      "source":"channel","channel_id":1,"channel_ref":"AB-1"})")
                .summary(),
            R"(201 {"id":1,"code":"1001"})");

  const std::string at = sql("SELECT at FROM booking_log");
  EXPECT_THAT(std::stoll(at), testing::AllOf(testing::Ge(before), testing::Le(now_unix())));
  EXPECT_EQ(sql("SELECT * FROM bookings"),
            fmt::format("1|1001|confirmed|channel|1|AB-1|김민지|+82 (10) 1234-5678|min@example.org|KR|female|09:30|"
                        "late\nbus|NULL||{0}|2|{0}|12가3456",
                        at));
  EXPECT_EQ(sql("SELECT booking_id, room_id, bed_id, arrive, depart, guests FROM booking_lines"),
            "1|2|NULL|2030-05-10|2030-05-12|2\n1|5|3|2030-05-11|2030-05-14|1");
  EXPECT_EQ(sql("SELECT booking_id, user_id, action, detail FROM booking_log"), R"(1|2|create|{"code":"1001"})");
}

TEST_F(CreateBookingTest, AHoldLastsSixHoursUnlessToldOtherwise) {
  book({line("r1")}, R"({"status":"hold"})");
  book({line("r2")}, R"({"status":"hold","hold_hours":168})");
  EXPECT_EQ(sql("SELECT status, (hold_until - created_at) / 3600.0 FROM bookings"), "hold|6.0\nhold|168.0");
}

}  // namespace
}  // namespace vendalune::test
