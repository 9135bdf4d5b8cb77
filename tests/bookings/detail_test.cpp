// One booking in full, with the guest's history.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using BookingDetailTest = Hostel;

TEST_F(BookingDetailTest, HasEveryKeyInItsPlace) {
  book({line("r1"), line("b2", "2030-05-11", "2030-05-15")}, R"({"status":"hold","guest_phone":"12","guest_email":"a@b",
      "guest_country":"GB","guest_gender":"male","eta":"21:00","note":"n","vehicle":"v","source":"channel",
      "channel_id":1,"channel_ref":"R"})");
  // Fixed times make the whole reply comparable, and a hold_until of 3 is long past, which gives
  // "hold_ended":true.
  sql("UPDATE bookings SET created_at = 1, updated_at = 2, hold_until = 3");
  sql("UPDATE booking_log SET at = 1");
  // Only the dorm line is checked in and out. It reads "departed" and the other line "upcoming",
  // while the booking as a whole counts as "in_house".
  sql("UPDATE booking_lines SET checked_in_at = 4, checked_out_at = 5 WHERE id = 2");
  // The entry has no user and its detail is not valid JSON; both must come out as null without
  // failing the reply.
  sql("INSERT INTO booking_log(booking_id,at,action,detail) VALUES(1,6,'update','{')");
  sql("UPDATE room_types SET checkin_time = '13:00' WHERE id = 2");
  // The first line runs from a Friday to a Sunday.
  sql(R"(INSERT INTO settings(key,val,updated_at)
         VALUES('checkin_by_day','{"5":"16:00"}',0), ('checkout_by_day','{"0":"12:30"}',0))");

  // The times by weekday win where they apply: r1 arrives on a Friday at 16:00 and leaves on a
  // Sunday at 12:30. The line for b2 runs from a Saturday to a Wednesday, which have no entry, so
  // it shows the 13:00 set on its room type and a checkout of 11:00.
  EXPECT_EQ(
      staff().get("/api/bookings/1").body,
      R"({"id":1,"code":"1001","status":"hold","hold_until":3,"hold_ended":true,"source":"channel","channel_id":1,)"
      R"("channel":"Roamly","channel_ref":"R","guest_name":"Ada","guest_phone":"12","guest_email":"a@b",)"
      R"("guest_country":"GB","guest_gender":"male","eta":"21:00","note":"n","cancel_reason":"","created_at":1,)"
      R"("created_by_name":"Sam","updated_at":2,"vehicle":"v","stay":"in_house","lines":[)"
      R"({"id":1,"unit":"r1","room_id":1,"room":"101","bed_id":null,"bed":null,"type":"Double","kind":"room",)"
      R"("arrive":"2030-05-10","depart":"2030-05-12","nights":2,"guests":2,"checkin":"16:00","checkout":"12:30",)"
      R"("checked_in_at":null,"checked_out_at":null,"stay":"upcoming"},)"
      R"({"id":2,"unit":"b2","room_id":4,"room":"Dorm A","bed_id":2,"bed":"2","type":"Dorm","kind":"dorm",)"
      R"("arrive":"2030-05-11","depart":"2030-05-15","nights":4,"guests":1,"checkin":"13:00","checkout":"11:00",)"
      R"("checked_in_at":4,"checked_out_at":5,"stay":"departed"}],)"
      R"("log":[{"at":1,"user_name":"Sam","action":"create","detail":{"code":"1001"}},)"
      R"({"at":6,"user_name":null,"action":"update","detail":null}],)"
      R"("visits":{"count":0,"last_arrive":null,"noshows":0,"cancels":0,"items":[]}})");
  EXPECT_EQ(staff().get("/api/bookings/2").summary(), R"(404 {"error":"not_found"})");
}

class GuestHistoryTest : public Hostel {
 protected:
  // Books one night in r1, where day 5 means 2030-05-05 to 2030-05-06. All visits share the room,
  // so a day can be used twice only once the earlier booking no longer holds it.
  BookingId visit(std::string_view phone, DayNumber day_of_may) const {
    const DayNumber day = stored_day("2030-04-30") + day_of_may;
    return book({line("r1", day_to_date(day), day_to_date(day + 1))}, write_json(JsonObject{{"guest_phone", phone}}));
  }
};

TEST_F(GuestHistoryTest, GoesByTheLastEightDigitsOfThePhone) {
  const BookingId own = visit("010-1234-5678", 1);
  // The no-show gives up the room, which lets the next visit take the same night.
  set_status(visit("+82 (10) 12 34 56 78", 5), "noshow");
  set_status(visit("12345678", 5), "cancelled");
  // The visit is booked while the arguments are built, so its line exists by the time the update
  // runs.
  sql("UPDATE booking_lines SET checked_out_at = 1 WHERE booking_id = ?", {visit("012345678", 3)});
  // The last eight digits here are 23456789, and 23405678 in the next number, so neither belongs
  // to the guest, whose digits end in 12345678.
  visit("123456789", 7);
  visit("1234-0-5678", 8);
  // Seven digits are too few to match on, so even the same number booked again gives no history.
  const BookingId seven_digits = visit("234-5678", 9);
  visit("234-5678", 10);

  // The booking itself is left out. No-shows and cancellations count as visits and can set
  // last_arrive. The latest arrival comes first, and for the same day the higher id, so 3 stands
  // before 2.
  EXPECT_EQ(
      write_json(detail(own).at("visits")),
      R"({"count":3,"last_arrive":"2030-05-05","noshows":1,"cancels":1,"items":[)"
      R"({"id":3,"code":"1003","arrive":"2030-05-05","depart":"2030-05-06","status":"cancelled","stay":"upcoming"},)"
      R"({"id":2,"code":"1002","arrive":"2030-05-05","depart":"2030-05-06","status":"noshow","stay":"upcoming"},)"
      R"({"id":4,"code":"1004","arrive":"2030-05-03","depart":"2030-05-04","status":"confirmed","stay":"departed"}]})");
  EXPECT_EQ(detail(seven_digits).at_pointer("/visits/count"), 0);
}

TEST_F(GuestHistoryTest, ListsTheLatestTwentyAndCountsAll) {
  for (DayNumber day = 1; day <= 23; ++day) visit("12345678", day);
  // Booking 2 is too old to be among the twenty listed, so counting cancellations from the list
  // alone would give 0.
  set_status(2, "cancelled");

  const Json visits = detail(1).at("visits");
  // There are 23 bookings less the one being shown; the list then stops at id 4, leaving out 3 and
  // 2.
  EXPECT_EQ(visits.at("count"), 22);
  EXPECT_EQ(visits.at("cancels"), 1);
  EXPECT_EQ(column(visits.at("items"), "id"), "23 22 21 20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4");
}

}  // namespace
}  // namespace vendalune::test
