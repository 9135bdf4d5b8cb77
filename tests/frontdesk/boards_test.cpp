/*
 * Fills a hostel with one booking for each case that the boards tell apart, then reads the boards
 * for staff and cleaners over HTTP. The constructor books, checks in and checks out through the
 * same interface that the tests query, and goes to SQL only for rooms, beds and marks with fixed
 * values. Expected orders and ids depend on the sequence of those bookings, so a new one shifts
 * the numbers further down. The last test uses a plain App to see how the boards read their date.
 */
#include "support/hostel.h"

namespace vendalune::test {
namespace {

constexpr std::string_view EARLIER = "2030-05-08";
constexpr std::string_view DAY = "2030-05-10";
constexpr std::string_view NEXT = "2030-05-11";
constexpr std::string_view LATER = "2030-05-13";

/// A day with every list and every priority. The rooms r1 and r2 are called "10" and "2", and r3 "A".
class BoardsTest : public Hostel {
 protected:
  // Room "2" comes before "10" by number but after it as text, so the expected orders show which
  // comparison is used.
  BoardsTest() {
    sql("UPDATE rooms SET sellable = 1, gender = 'mixed', name = CASE id WHEN 1 THEN '10' WHEN 2 THEN '2' WHEN 3 THEN "
        "'A' ELSE name END");
    // b5 is for Staying. b6 gets no booking, so it stands at the end of the cleaning board as
    // clean and free.
    sql("INSERT INTO beds(id,room_id,label,sort) VALUES(5,4,'10',0), (6,5,'3',3)");

    // Checking out leaves r1 and b3 dirty. Late arrives in r1 on the same day and nobody in b3,
    // which gives them priorities 1 and 2.
    take(guest("Left", {line("r1", EARLIER, DAY), line("b3", EARLIER, DAY)}), {"checkin", "checkout"});
    take(guest("Leaving", {line("r2", EARLIER, DAY)}), {"checkin"});
    take(guest("Staying", {line("b5", EARLIER, LATER)}), {"checkin"});
    guest("Untimed", {line("r3", DAY, LATER)});
    // One minute past the limit of 22:00. Arrived, at 22:00 sharp, is not late.
    guest("Late", {line("r1", DAY, NEXT)}, R"({"eta":"22:01"})");
    take(guest("Arrived", {line("b2", DAY, LATER)}, R"({"eta":"22:00"})"), {"checkin"});
    guest("Held", {line("r2", DAY, NEXT)}, R"({"status":"hold"})");
    guest("Tomorrow", {line("r1", NEXT, LATER)}, R"({"eta":"09:00"})");
    guest("Tomorrow2", {line("r2", NEXT, LATER)});

    // None of these counts.
    guest("Overdue", {line("b4", EARLIER, LATER)});
    // This and the next booking want b1 for the same nights, so the first is cancelled before the
    // second is made. If either counted, b1 would show an arrival today.
    set_status(guest("Cancelled", {line("b1", DAY, LATER)}), "cancelled");
    end_hold(guest("Lapsed", {line("b1", DAY, LATER)}, R"({"status":"hold"})"));

    // b1 is dirty with no guest leaving or coming, which is priority 3.
    cleaner().post("/api/cleaning/b1", R"({"state":"dirty"})");
  }

  // The name is set last and so wins over a "guest_name" in `fields`, which must be a JSON object.
  BookingId guest(std::string_view name, const JsonArray& lines, std::string_view fields = "{}") const {
    JsonObject all = parse_json(fields).value().as_object();
    all["guest_name"] = name;
    return book(lines, write_json(all));
  }

  // Sends the actions in the order given, each for the whole booking. A refusal fails the test but
  // does not stop the actions after it.
  void take(BookingId id, std::initializer_list<std::string_view> actions) const {
    for (const std::string_view action : actions) {
      EXPECT_EQ(staff().post(fmt::format("/api/bookings/{}/{}", id, action), R"({"all":true})").status, 200);
    }
  }

  Json today(std::string_view date = DAY) const { return staff().get(fmt::format("/api/today?date={}", date)).json(); }
  Json cleaning() const { return cleaner().get(fmt::format("/api/cleaning?date={}", DAY)).json().at("units"); }
};

TEST_F(BoardsTest, TheTodayBoardOrdersArrivalsByTimeAndAllElseByUnit) {
  const Json board = today();
  // Held and Untimed have no time, so they come last, by unit: "2" before "A". Without a time,
  // lateness is unknown.
  EXPECT_EQ(column(board.at("arrivals"), "name"), "Arrived Late Held Untimed");
  EXPECT_EQ(column(board.at("arrivals"), "late"), "false true unknown unknown");
  EXPECT_EQ(column(board.at("departures"), "name"), "Leaving Left");
  EXPECT_EQ(column(board.at("in_house"), "name"), "Arrived Staying");
  // Tomorrow's 09:00 does not put it first: this list goes by unit, and "2" comes before "10".
  EXPECT_EQ(column(board.at("tomorrow"), "name"), "Tomorrow2 Tomorrow");
  EXPECT_EQ(write_json(board.at("counts")),
            R"({"arrivals":4,"arrived":1,"departures":2,"departed":1,"in_house":2,"tomorrow":2})");
}

TEST_F(BoardsTest, TheCleaningBoardPutsTheMostUrgentUnitFirst) {
  const Json rows = cleaning();
  // r2 is 4 because Leaving is still in it. b2 and b5 are occupied. r3 is clean, so it stays at 6
  // although a guest arrives.
  EXPECT_EQ(column(rows, "unit"), "r1 b3 b1 r2 b2 b5 r3 b4 b6");
  EXPECT_EQ(column(rows, "priority"), "1 2 3 4 5 5 6 6 6");
  // A hold counts as an arrival, as r2 shows, but a guest who is already in, as in b2, no longer
  // does.
  EXPECT_EQ(column(rows, "arrives_today"), "true false false true false false true false false");
  EXPECT_EQ(write_json(rows.at(0)),
            R"({"unit":"r1","room":"10","bed":null,"type":"Double","state":"dirty","note":"","repair":false,)"
            R"("occupied":false,"departs_today":false,"departed_today":true,"arrives_today":true,"priority":1})");
}

TEST_F(BoardsTest, ACardHoldsTheLinesOfItsListAndTheStayOfTheWholeBooking) {
  // Sixty characters but 61 bytes. The "!" added below is the 61st character and must be cut,
  // while the "é" stays whole.
  const std::string note = std::string(59, 'n') + "é";
  const BookingId id =
      guest("Party",
            {line("b1", "2030-06-02", "2030-06-03"), line("r3", "2030-06-02", "2030-06-03"),
             line("r1", "2030-05-20", "2030-05-21")},
            write_json(JsonObject{
                {"guest_phone", "+82 10-1234-56 78"}, {"vehicle", "Van"}, {"note", note + "!"}, {"eta", "20:30"}}));
  sql("UPDATE booking_lines SET checked_in_at = 5, checked_out_at = 6 WHERE booking_id = ? AND room_id = 1", {id});
  sql("UPDATE booking_lines SET checked_in_at = 7, guests = 2 WHERE booking_id = ? AND room_id = 3", {id});
  // The value is stored as JSON, hence the inner quotes. With this limit 20:30 is late; with 22:00
  // it would not be.
  sql(R"(INSERT INTO settings(key,val,updated_at) VALUES('late_arrival_after','"20:00"',0))");
  cleaner().post("/api/cleaning/b1", R"({"repair":true})");

  // The guests are the two in r3 and one in b1; r1 belongs to May and is left out. The last four
  // digits are taken across the space in "56 78".
  const std::string card =
      R"({"booking_id":13,"code":"1013","status":"confirmed","stay":"in_house","name":"Party",)"
      R"("phone_last4":"5678","eta":"20:30","late":true,"guests":3,"units":[)"
      R"({"line_id":15,"unit":"r3","room":"A","bed":null,"checked_in_at":7,"checked_out_at":null,"state":"clean","repair":false},)"
      R"({"line_id":14,"unit":"b1","room":"Dorm A","bed":"1","checked_in_at":null,"checked_out_at":null,"state":"dirty","repair":true}],)"
      R"("vehicle":"Van","note_short":")" +
      note + "\"}";
  EXPECT_EQ(write_json(today("2030-06-01")),
            R"({"date":"2030-06-01","late_after":"20:00","arrivals":[],"departures":[],"in_house":[],"tomorrow":[)" +
                card +
                R"(],"counts":{"arrivals":0,"arrived":0,"departures":0,"departed":0,"in_house":0,"tomorrow":1}})");
  EXPECT_EQ(today("2030-06-02").at("counts").at("arrived"), 0) << "one of the two units is not checked in";

  // Neither line on the board is checked in any more. The stay is still "in_house" because of r1,
  // which was used in May.
  sql("UPDATE booking_lines SET checked_in_at = NULL WHERE booking_id = ? AND room_id = 3", {id});
  EXPECT_EQ(column(today("2030-06-01").at("tomorrow"), "stay"), "in_house") << "a line off the board has been used";
}

using BoardDateTest = App;

TEST_F(BoardDateTest, IsARealDayAsWrittenOrElseTheUtcDay) {
  for (const std::string path : {"/api/today", "/api/cleaning"}) {
    // An empty value, a day that does not exist, one that is too early, a month and day without
    // leading zeros, and hyphens in percent form, which are not decoded.
    for (const char* date : {"", "2026-02-30", "1999-12-31", "2026-3-1", "2026%2D03%2D01"}) {
      EXPECT_EQ(staff().get(path + "?date=" + date).summary(), R"(400 {"error":"invalid","field":"date"})") << date;
    }
    // The day is taken before and after the request, so that midnight in UTC may pass in between.
    const std::string before = day_to_date(day_of(now_unix()));
    const std::string answered(staff().get(path + "?x=%").json().at("date").as_string());
    EXPECT_THAT(answered, testing::AnyOf(before, day_to_date(day_of(now_unix()))));
  }
  // Of two dates the one that is a real day counts, whether it comes last, as here, or first, as
  // below.
  EXPECT_EQ(staff().get("/api/today?x=1&date=no&date=2100-12-31").json().at("date"), "2100-12-31");
  EXPECT_EQ(staff().get("/api/cleaning?x=1&date=2026-03-01&date=no").body, R"({"date":"2026-03-01","units":[]})");
}

}  // namespace
}  // namespace vendalune::test
