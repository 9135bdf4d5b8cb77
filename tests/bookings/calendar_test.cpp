// Which unit is in use when: the calendar, and the availability for a stay.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using CalendarTest = Hostel;

TEST_F(CalendarTest, UnitsComeInDisplayOrder) {
  // Expects 1A, 2, 10: digits in a name are compared as a number. Plain text order would put 10
  // first.
  sql("UPDATE rooms SET name = CASE id WHEN 1 THEN '10' WHEN 2 THEN '2' ELSE '1A' END WHERE type_id = 1");
  sql("UPDATE beds SET sort = 0 WHERE id = 2");
  // A dorm without beds has no units to show, and a bed in a private room must not turn that room
  // into beds.
  sql("DELETE FROM beds WHERE room_id = 5");
  sql("INSERT INTO beds(room_id,label,sort) VALUES(1,'stray',1)");

  // Starts on the last date that is accepted and asks for 62 days, so the window runs on past it.
  const Json units = staff().get("/api/calendar?from=2100-12-31&days=62").json().at("units");
  EXPECT_EQ(column(units, "unit"), "r3 r2 r1 b2 b1");
  EXPECT_EQ(write_json(units.at(3)), R"({"unit":"b2","room_id":4,"bed_id":2,"room":"Dorm A","bed":"2","type_id":2,)"
                                     R"("type":"Dorm","kind":"dorm","sellable":true,"gender":"mixed"})");
}

TEST_F(CalendarTest, ShowsTheLiveLinesThatTouchTheWindow) {
  // The window is the nights of the 10th, 11th and 12th. The second line arrives on the 13th, just
  // after it, and is left out.
  book({line("b1", "2030-05-12", "2030-05-13"), line("b1", "2030-05-13", "2030-05-14")});
  // The line on r1 departs on the first day of the window, so it has no night in it.
  book({line("b1", "2030-05-08", "2030-05-11"), line("r1", "2030-05-08", "2030-05-10")});
  book({line("r2", "2030-05-12", "2030-05-20")}, R"({"status":"hold"})");
  // Neither a hold that has ended nor a cancelled booking may show up.
  end_hold(book({line("r1")}, R"({"status":"hold"})"));
  set_status(book({line("b2")}), "cancelled");

  const Reply reply = staff().get("/api/calendar?from=2030-05-10&days=003");
  EXPECT_THAT(reply.body, StartsWith(R"({"from":"2030-05-10","days":3,"units":[)"));
  // Blocks follow the order of the units, then the arrival: r2 comes before b1, and on b1 the stay
  // from the 8th before the one from the 12th.
  EXPECT_EQ(column(reply.json().at("blocks"), "code"), "1003 1002 1001");
  EXPECT_EQ(column(reply.json().at("blocks"), "arrive"), "2030-05-12 2030-05-08 2030-05-12");
}

TEST_F(CalendarTest, ACleanerSeesNoGuestData) {
  book({line("r1"), line("r1", "2030-09-01", "2030-09-02")}, R"({"source":"channel","channel_id":1})");
  book({line("r2")});
  sql("UPDATE booking_lines SET checked_in_at = 4 WHERE id IN (1, 3)");
  sql("UPDATE booking_lines SET checked_out_at = 5 WHERE id = 1");
  const auto blocks_for = [](const Client& client) {
    return client.get("/api/calendar?from=2030-05-10&days=7").json().at("blocks");
  };

  EXPECT_EQ(write_json(blocks_for(staff()).at(0)),
            R"({"booking_id":1,"code":"1001","status":"confirmed","unit":"r1","arrive":"2030-05-10",)"
            R"("depart":"2030-05-12","guests":2,"name":"Ada","source":"channel","channel":"Roamly","checked_in_at":4,)"
            R"("checked_out_at":5,"stay":"in_house","out":true})");
  // The whole text is compared, so a field added for staff cannot slip through to a cleaner.
  // Booking id, code, name, source, channel and times are absent.
  EXPECT_EQ(write_json(blocks_for(cleaner())),
            R"([{"unit":"r1","arrive":"2030-05-10","depart":"2030-05-12","guests":2,"status":"confirmed",)"
            R"("stay":"in_house","out":true},)"
            R"({"unit":"r2","arrive":"2030-05-10","depart":"2030-05-12","guests":2,"status":"confirmed",)"
            R"("stay":"in_house","in":true}])");
}

TEST_F(CalendarTest, AvailabilityNamesTheBookingThatArrivesFirst) {
  book({line("r1", "2030-05-12", "2030-05-14")});
  // Overlaps the stay asked for, as booking 1001 does. It was made later but arrives earlier, so
  // it is the one named.
  book({line("r1", "2030-05-09", "2030-05-11"), line("b1")}, R"({"status":"hold"})");
  // One line leaves on the day of arrival and the other comes on the day of departure, so r2 stays
  // free between them.
  book({line("r2", "2030-05-08", "2030-05-10"), line("r2", "2030-05-13", "2030-05-15")});
  end_hold(book({line("b2")}, R"({"status":"hold"})"));
  const std::string target = "/api/availability?from=2030-05-10&to=2030-05-13";

  const Reply reply = staff().get(target);
  EXPECT_THAT(reply.body,
              StartsWith(R"({"from":"2030-05-10","to":"2030-05-13","units":[{"unit":"r1","room_id":1,"bed_id":null,)"
                         R"("room":"101","bed":null,"type_id":1,"type":"Double","kind":"room","sellable":true,)"
                         R"("gender":"mixed","base_guests":2,"max_guests":3,"free":false,"taken_by":"1002"},)"));
  EXPECT_EQ(column(reply.json().at("units"), "free"), "false true false false true true true");
  // Leaving out booking 2 frees b1 and uncovers 1001 on r1.
  EXPECT_EQ(column(staff().get(target + "&exclude=2").json().at("units"), "taken_by"),
            "1001 null null null null null null");
}

TEST_F(CalendarTest, RefusesTheFirstBadParameter) {
  // Parameters are judged in the order of the URL, and the first bad one is named. A stay needs at
  // least one night and may have 365: to 2031-05-11 is 366 and fails, while to 2031-05-10 passes
  // and lets the check reach exclude.
  const std::pair<const char*, const char*> cases[] = {
      {"/api/calendar", "from"},
      {"/api/calendar?from=2030-05-10", "days"},
      {"/api/calendar?from=2030-05-10&days=63", "days"},
      {"/api/calendar?from=2030-05-10&days=+7", "days"},
      {"/api/availability?from=1999-12-31", "from"},
      {"/api/availability?from=2030-05-10&to=2030-05-10&exclude=", "to"},
      {"/api/availability?from=2030-05-10&to=2031-05-11", "to"},
      {"/api/availability?from=2030-05-10&to=2031-05-10&exclude=-1", "exclude"},
  };
  for (const auto& [target, field] : cases) EXPECT_EQ(staff().get(target).summary(), refused_field(field)) << target;
}

}  // namespace
}  // namespace vendalune::test
