/*
 * Drives check-in, check-out and their undoing over HTTP and compares the reply, the marks on the
 * booking's lines and the log. A line carries a time and a user for each direction, and those
 * marks decide which action it accepts. Refusals are tested by comparing a dump of the database
 * from before with one from after, so a partial change shows up wherever it was made. The line
 * numbers in the bodies are database ids, which start at 1 in each test.
 */
#include "base/text.h"
#include "support/hostel.h"

namespace vendalune::test {
namespace {

class StayActionsTest : public Hostel {
 protected:
  // Acts as staff, user 2. The default body takes the whole booking.
  Reply act(BookingId id, std::string_view action, std::string_view body = R"({"all":true})") const {
    return staff().post(fmt::format("/api/bookings/{}/{}", id, action), body);
  }

  std::string last_log_entry() const {
    return sql("SELECT user_id, action, detail FROM booking_log ORDER BY id DESC LIMIT 1");
  }
};

TEST_F(StayActionsTest, EveryActionAgainstEveryStateOfALine) {
  // The order is that of the four outcomes in each row below: on "1|NULL", "checkout" is third and
  // gives "1|2".
  const std::string_view actions[] = {"checkin", "checkin-undo", "checkout", "checkout-undo"};
  // Who has checked the line in and out, before and after each action: Olive (1) earlier, Sam (2) now. Or a refusal.
  const std::pair<std::string_view, std::array<std::string_view, 4>> table[] = {
      {"NULL|NULL", {"2|NULL", "not_in", "not_in", "not_out"}},
      {"1|NULL", {"already_in", "NULL|NULL", "1|2", "not_out"}},
      {"1|1", {"already_in", "not_in", "already_out", "1|NULL"}},
  };
  const BookingId id = book({line("r1")});

  for (const auto& [marks, outcomes] : table) {
    for (std::size_t index = 0; index < outcomes.size(); ++index) {
      SCOPED_TRACE(fmt::format("{} on {}", actions[index], marks));
      const auto [in, out] = cut(marks, '|');
      // Writes the marks directly, so no case depends on the one before. The same value serves as
      // time and as user: "1|NULL" means checked in at 1 by user 1.
      sql(
          fmt::format("UPDATE booking_lines SET checked_in_at = {0}, checked_in_by = {0}, checked_out_at = {1}, "
                      "checked_out_by = {1}",
                      in, out.value()));
      const std::string before = dump();
      const Reply reply = act(id, actions[index], R"({"lines":[1]})");

      // An outcome with a bar is the pair of users after a success; one without is the error code
      // of a refusal.
      if (contains(outcomes[index], "|")) {
        EXPECT_EQ(reply.json(), detail(id));
        // The condition drops a line that has a time without a user or a user without a time. The
        // result is then empty and the comparison fails.
        EXPECT_EQ(sql("SELECT checked_in_by, checked_out_by FROM booking_lines WHERE (checked_in_at IS NULL) = "
                      "(checked_in_by IS NULL) AND (checked_out_at IS NULL) = (checked_out_by IS NULL)"),
                  outcomes[index]);
      } else {
        EXPECT_EQ(reply.summary(), fmt::format(R"(409 {{"error":"{}","line":1}})", outcomes[index]));
        EXPECT_EQ(dump(), before);
      }
    }
  }
  // Entry 1 comes from making the booking. The rest are the four successes in table order, so the
  // eight refusals have logged nothing.
  EXPECT_EQ(sql("SELECT action FROM booking_log WHERE id > 1"), "checkin\ncheckin_undo\ncheckout\ncheckout_undo");
}

// The requests race for one line. A check made apart from its write would let several through, and
// the log would show more than one entry.
TEST_F(StayActionsTest, OfSimultaneousCheckInsExactlyOneSucceeds) {
  const BookingId id = book({line("r1")});
  const auto statuses = statuses_of_burst(8, [&](int) { return act(id, "checkin", R"({"lines":[1]})"); });
  EXPECT_EQ(statuses, (std::map<int, int>{{200, 1}, {409, 7}}));
  EXPECT_EQ(sql("SELECT count(*) FROM booking_log WHERE action = 'checkin'"), "1");
}

TEST_F(StayActionsTest, NamedLinesGoInTheirOwnOrderAndAllTakesTheRest) {
  const BookingId id = book({line("r1"), line("r2"), line("b1")});
  sql("UPDATE booking_lines SET guests = 1");
  EXPECT_EQ(act(id, "checkin", R"({"lines":[3,1],"guests":{"+1":3}})").status, 200);
  EXPECT_EQ(last_log_entry(), R"(2|checkin|{"lines":[{"unit":"b1","room":"Dorm A","bed":"1"},)"
                              R"({"unit":"r1","room":"101","bed":null}],"guests":{"1":{"from":1,"to":3}}})");
  // r1 now has three guests, r2 is untouched, and b1 keeps its one.
  EXPECT_EQ(sql("SELECT guests, checked_in_by FROM booking_lines"), "3|2\n1|NULL\n1|2");

  // "all" skips the lines that are already in, so this takes r2 alone. Once nothing is left it is
  // refused, with the first line named.
  EXPECT_EQ(act(id, "checkin").status, 200);
  EXPECT_EQ(last_log_entry(), R"(2|checkin|{"lines":[{"unit":"r2","room":"102","bed":null}]})");
  EXPECT_EQ(act(id, "checkin").summary(), R"(409 {"error":"already_in","line":1})");
}

TEST_F(StayActionsTest, CheckingOutMakesUnitsDirtyAndUndoingItLeavesThemSo) {
  const BookingId id = book({line("r1"), line("b2")});
  // r1 has a state row of the cleaner's with a note, b2 has none. Checking out must change the
  // state and the user in the one without losing the note, and create the other.
  cleaner().post("/api/cleaning/r1", R"({"note":"Tap drips","repair":true})");
  for (const char* action : {"checkin", "checkout", "checkout-undo"}) EXPECT_EQ(act(id, action).status, 200);
  EXPECT_EQ(sql("SELECT unit, state, note, repair, updated_by FROM unit_state ORDER BY unit"),
            "b2|dirty||0|2\nr1|dirty|Tap drips|1|2");
}

TEST_F(StayActionsTest, ABodyThatBreaksARuleChangesNothing) {
  const BookingId id = book({line("r1"), line("r2"), line("b1")});
  // Its line is number 4, which exists but belongs to another booking, so [1,4] below must be
  // refused.
  book({line("b2")});
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"{}", "lines"},
      {R"({"lines":[]})", "lines"},
      {R"({"lines":1})", "lines"},
      {R"({"lines":[1,1]})", "lines"},
      {R"({"lines":[1.0]})", "lines"},
      {R"({"lines":[1,4]})", "lines"},
      {R"({"note":"","lines":null})", "lines"},
      {R"({"lines":[1],"all":true})", "all"},
      {R"({"all":false})", "all"},
      {R"({"all":true,"note":""})", "note"},
      {R"({"all":true,"guests":null})", "guests"},
      {R"({"all":true,"guests":{"1":0}})", "guests"},
      {R"({"all":true,"guests":{"1":3,"2":4}})", "guests"},
      {R"({"all":true,"guests":{"3":1}})", "guests"},
      {R"({"all":true,"guests":{"one":1}})", "guests"},
      {R"({"lines":[1],"guests":{"2":1}})", "guests"},
  };
  const std::string before = dump();
  for (const auto& [body, field] : cases) {
    EXPECT_EQ(act(id, "checkin", body).summary(), fmt::format(R"(400 {{"error":"invalid","field":"{}"}})", field))
        << body;
  }
  // Guests can be given at check-in only; here even an empty object is refused.
  EXPECT_EQ(act(id, "checkout", R"({"all":true,"guests":{}})").summary(),
            R"(400 {"error":"invalid","field":"guests"})");
  // The booking is looked up before the body is judged, or "{}" would give 400.
  EXPECT_EQ(act(99, "checkin", "{}").summary(), R"(404 {"error":"not_found"})");
  EXPECT_EQ(dump(), before);
}

TEST_F(StayActionsTest, OnlyAConfirmedBookingIsCheckedIn) {
  const BookingId id = book({line("r1")}, R"({"status":"hold"})");
  EXPECT_EQ(act(id, "checkin", "{}").status, 400) << "the body is judged first";
  EXPECT_EQ(act(id, "checkin").summary(), R"(409 {"error":"hold"})");
  set_status(id, "cancelled");
  EXPECT_EQ(act(id, "checkin").summary(), R"(409 {"error":"not_active"})");
}

TEST_F(StayActionsTest, AStepThatFailsOnOneLineLeavesTheOthersAsTheyWere) {
  const BookingId id = book({line("r1"), line("r2")});
  act(id, "checkin", R"({"lines":[1]})");
  const std::string before = dump();
  EXPECT_EQ(act(id, "checkout", R"({"lines":[1,2]})").summary(), R"(409 {"error":"not_in","line":2})");
  EXPECT_EQ(dump(), before);

  // Makes the log entry fail, to show that the check-out is undone with it and not left without an
  // entry.
  sql("CREATE TRIGGER full BEFORE INSERT ON booking_log BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_EQ(act(id, "checkout").summary(), R"(500 {"error":"internal"})");
  EXPECT_EQ(dump(), before);
}

}  // namespace
}  // namespace vendalune::test
