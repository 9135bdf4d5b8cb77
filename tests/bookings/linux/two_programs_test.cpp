// Two programs write one file: each sees, and never sells again, what the other sold.
#include "support/hostel.h"
#include "support/linux/serve_process.h"

namespace vendalune::test {
namespace {

using TwoProgramsTest = Hostel;

TEST_F(TwoProgramsTest, EachSeesTheOthersLongerStayAndDoesNotSellItsNights) {
  // The other program has a data folder of its own, whose file is this one.
  const TemporaryFolder app_data;
  const Path other_folder = app_data.path() / "Vendalune";
  must(create_private_folder(other_folder));
  // Only the database file is linked. Each program keeps its own folder, and what they share goes
  // through this file.
  std::filesystem::create_symlink(database_path(data_dir()), database_path(other_folder));
  const ServeProcess other_program(app_data.path());
  const Client here = staff();
  const Client there = Client(other_program.port()).with_header("cookie", cookie_of(Role::Staff));

  const auto taken_by = [](const Client& client, std::string_view day) {
    const Json units =
        client.get(fmt::format("/api/availability?from={}&to={}", day, day_to_date(*date_to_day(day) + 1)))
            .json()
            .at("units");
    return column(units, "taken_by");
  };
  const auto sell_one_night = [](const Client& client, std::string_view unit, std::string_view day) {
    return client.post("/api/bookings", booking_body({line(unit, day, day_to_date(*date_to_day(day) + 1))})).summary();
  };
  // Both learn that every stay is short.
  ASSERT_EQ(sell_one_night(here, "b1", "2030-04-01").substr(0, 3), "201");
  // These two sales use up the codes 1001 and 1002, so the long stays below get 1003 and 1004.
  ASSERT_EQ(sell_one_night(there, "b2", "2030-04-01").substr(0, 3), "201");
  EXPECT_EQ(taken_by(here, "2030-04-01"), taken_by(there, "2030-04-01"));

  // 40 nights each.
  ASSERT_EQ(here.post("/api/bookings", booking_body({line("r1", "2030-05-01", "2030-06-10")})).status, 201);
  // Each program sells one long stay which the other must then find: r1 is sold here and asked for
  // there, r2 the other way round.
  ASSERT_EQ(there.post("/api/bookings", booking_body({line("r2", "2030-07-01", "2030-08-10")})).status, 201);

  // 2030-06-01 is 31 nights after the arrival on 2030-05-01. A search that looked back only as far
  // as the one-night stays seen so far would miss this stay.
  EXPECT_EQ(sell_one_night(there, "r1", "2030-06-01"), R"(409 {"error":"taken","line":0,"unit":"r1","code":"1003"})");
  EXPECT_EQ(sell_one_night(here, "r2", "2030-08-01"), R"(409 {"error":"taken","line":0,"unit":"r2","code":"1004"})");
  // There is one value for each unit, with null for a free one. r1 comes first and r2 second, so
  // the code moves one place in the next check.
  EXPECT_EQ(taken_by(there, "2030-06-01"), "1003 null null null null null null");
  EXPECT_EQ(taken_by(here, "2030-08-01"), "null 1004 null null null null null");
  // Counts pairs of lines that overlap in the same unit. The id order takes each pair once, IS
  // also matches two whole-room lines whose bed is NULL, and the strict comparisons let one stay
  // begin on the day another ends.
  EXPECT_EQ(sql(R"(SELECT COUNT(*) FROM booking_lines l1 JOIN booking_lines l2 ON l1.id < l2.id
                     AND l1.room_id = l2.room_id AND l1.bed_id IS l2.bed_id
                     AND l1.arrive < l2.depart AND l2.arrive < l1.depart)"),
            "0");
}

}  // namespace
}  // namespace vendalune::test
