// No unit is ever sold twice.
#include <random>

#include "bookings/line_checks.h"
#include "bookings/store.h"
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using NeverTwiceTest = Hostel;

TEST_F(NeverTwiceTest, OfManyWhoWantTheLastBedAtOnceOneGetsIt) {
  const auto statuses = statuses_of_burst(32, [&](int) {
    Reply reply = try_to_book({line("b2")});
    // Each loser must be told the code of the winner, so even a refusal that came in the middle of
    // the burst has to know the finished booking.
    EXPECT_THAT(reply.body,
                testing::AnyOf(R"({"id":1,"code":"1001"})", R"({"error":"taken","line":0,"unit":"b2","code":"1001"})"));
    return reply;
  });
  EXPECT_EQ(statuses, (std::map<int, int>{{201, 1}, {409, 31}}));
  // The 31 refused requests used up neither an id nor a code: the next booking gets 2 and 1002.
  EXPECT_EQ(try_to_book({line("b1")}).body, R"({"id":2,"code":"1002"})");
}

TEST_F(NeverTwiceTest, AHoldBlocksUntilItsSecondAndNotAfter) {
  const BookingId id = book({line("r1")}, R"({"status":"hold"})");
  Db db = must(open_db(database_path(data_dir())));
  const Booking hold = must(find_booking(db, id));

  // Tries the last second of the hold and the second it ends. The time is handed to the check, so
  // the test need not wait, and the three ways of asking must agree.
  for (const UnixTime now : {hold.hold_until.value() - 1, hold.hold_until.value()}) {
    const bool running = now < hold.hold_until;
    EXPECT_EQ(check_lines(db, JsonArray{line("r1")}, GuestGender::NotGiven, std::nullopt, now).has_value(), !running);
    EXPECT_EQ(hold.is_live(now), running);
    EXPECT_EQ(hold.hold_ended(now), !running);
  }
}

TEST_F(NeverTwiceTest, AWholeRoomLineStoredByHandWithBedZeroBlocksItsRoom) {
  book({line("r1")});
  {
    // As the sqlite3 shell would, whose foreign keys are off.
    Db db = must(open_db(database_path(data_dir())));
    // A whole-room line normally has no bed. Zero here must be read the same way, or the room
    // would look free.
    must(db_exec(db, "PRAGMA foreign_keys=OFF; UPDATE booking_lines SET bed_id = 0;"));
  }
  ASSERT_EQ(sql("SELECT room_id, bed_id FROM booking_lines"), "1|0");

  EXPECT_EQ(try_to_book({line("r1", "2030-05-11", "2030-05-13")}).summary(),
            R"(409 {"error":"taken","line":0,"unit":"r1","code":"1001"})");
  // The stored line departs on 05-12, so that night can be sold again.
  EXPECT_EQ(try_to_book({line("r1", "2030-05-12", "2030-05-13")}).status, 201);
}

/// Who holds which night, worked out in the plainest way, while random requests are sent.
class RandomRunTest : public Hostel {
 protected:
  struct Stay {
    std::string unit;
    DayNumber arrive = 0;
    DayNumber depart = 0;
  };
  // `live` tells whether the stays block their nights. It is kept apart from the status because a
  // hold that has run out still has the status "hold" but blocks nothing.
  struct Modelled {
    std::vector<Stay> stays;
    std::string status;
    bool live = true;
  };
  using Nights = std::map<std::pair<std::string, DayNumber>, BookingId>;

  void send_random_request() {
    // Out of ten draws two create, two edit, three cancel or mark a no-show, two confirm and one
    // ends a hold. With no bookings yet, only creating makes sense.
    const int kind = model_.empty() ? 0 : below(10);
    if (kind < 2) return create(kind == 0 ? "confirmed" : "hold");

    // Picks among the twelve newest: with 20 bookings, an id from 9 to 20. While there are fewer,
    // draws below 1 become 1.
    const BookingId id = std::max<BookingId>(1, std::ssize(model_) - below(12));
    if (kind < 4) return edit(id);
    if (kind < 7) return change_status(id, kind == 4 ? "noshow" : "cancelled");
    if (kind < 9) return change_status(id, "confirmed");
    if (model_[id].status != "hold") return;
    end_hold(id);
    model_[id].live = false;
  }

  Nights nights_in_model() const {
    Nights nights;
    for (const auto& [id, booking] : model_) {
      if (!booking.live) continue;
      // The result of take is ignored here. Should two live bookings in the model share a night,
      // the first keeps it, and the comparison with the calendar is what counts.
      for (const Stay& stay : booking.stays) take(nights, stay, id);
    }
    return nights;
  }

  Nights nights_on_calendar() const {
    // The latest possible stay arrives on 05-30 and departs on 06-03, so 62 days from 05-01 hold
    // every night the run can sell.
    const Json calendar = staff().get("/api/calendar?from=2030-05-01&days=62").json();
    Nights nights;
    for (const Json& block : calendar.at("blocks").as_array()) {
      const auto text = [&](std::string_view key) { return std::string(as_text(block.at(key)).value()); };
      const Stay stay{text("unit"), stored_day(text("arrive")), stored_day(text("depart"))};
      // The map has room for one booking per unit and night, so a double sale would vanish from
      // the comparison. It is caught here, as the block is entered.
      EXPECT_TRUE(take(nights, stay, block.at("booking_id").as_int64())) << "sold twice: " << write_json(block);
    }
    return nights;
  }

  /// How often each kind of request has had each status.
  std::map<std::string, int> outcomes;

 private:
  int below(unsigned bound) { return static_cast<int>(random_() % bound); }

  /// False when one of the nights was taken already.
  static bool take(Nights& nights, const Stay& stay, BookingId id) {
    bool free = true;
    // Goes on after a night that is taken, so the free nights of the stay are still entered.
    // emplace leaves an existing holder in place.
    for (DayNumber day = stay.arrive; day < stay.depart; ++day)
      free &= nights.emplace(std::pair(stay.unit, day), id).second;
    return free;
  }

  std::vector<Stay> random_stays() {
    // Both stays may draw the same unit and overlapping nights, which is how requests that clash
    // with themselves come about.
    std::vector<Stay> stays(1 + below(2));
    for (Stay& stay : stays) {
      stay.unit = std::array{"r1", "r2", "b1", "b2"}.at(below(4));
      stay.arrive = stored_day("2030-05-01") + below(30);
      stay.depart = stay.arrive + 1 + below(4);
    }
    return stays;
  }

  static JsonArray lines_of(const std::vector<Stay>& stays) {
    return json_array(
        stays, [](const Stay& stay) { return line(stay.unit, day_to_date(stay.arrive), day_to_date(stay.depart)); });
  }

  /// The status with which the booking `id` should be refused these stays, if at all.
  std::optional<int> refusal(const std::vector<Stay>& stays, BookingId id) const {
    Nights own;
    Nights others = nights_in_model();
    // The booking's own nights are no obstacle, because an edit replaces them and a confirmation
    // claims them again.
    std::erase_if(others, [&](const auto& night) { return night.second == id; });
    for (const Stay& stay : stays) {
      // Stays are checked in the order given, and each one against its own booking first. If the
      // second stay clashes both with the first and with another guest, the answer is 400, but if
      // the first stay already meets another guest it is 409.
      if (!take(own, stay, id)) return 400;
      if (!take(others, stay, id)) return 409;
    }
    return std::nullopt;
  }

  /// Whether the request went through.
  bool expect(std::string_view kind, const Reply& reply, int status) {
    EXPECT_EQ(reply.status, status) << kind << " " << reply.body;
    ++outcomes[fmt::format("{} {}", kind, reply.status)];
    // Follows the real reply and not the expected one, so the model records what the server says
    // it did.
    return status < 300;
  }

  void create(const std::string& status) {
    const auto stays = random_stays();
    // Ids are expected to run on without gaps, so the model's size gives the next one. A refused
    // creation must not use one up.
    const BookingId id = std::ssize(model_) + 1;
    const Reply reply = try_to_book(lines_of(stays), write_json(JsonObject{{"status", status}}));
    if (expect("create", reply, refusal(stays, id).value_or(201))) model_[id] = {stays, status};
  }

  // A hold that has run out is still open: it can be edited, cancelled or confirmed.
  bool is_open(BookingId id) { return model_[id].status == "confirmed" || model_[id].status == "hold"; }

  void edit(BookingId id) {
    const auto stays = random_stays();
    const Reply reply =
        staff().put(fmt::format("/api/bookings/{}/lines", id), write_json(JsonObject{{"lines", lines_of(stays)}}));
    // A closed booking refuses an edit with 409 whatever stays are asked for. `live` stays as it
    // was, so an ended hold with new dates still blocks nothing.
    if (expect("edit", reply, is_open(id) ? refusal(stays, id).value_or(200) : 409)) model_[id].stays = stays;
  }

  void change_status(BookingId id, const std::string& status) {
    Modelled& booking = model_[id];
    const bool confirming = status == "confirmed";
    // Confirming works from any other status, provided the nights are still free. That covers
    // reinstating a cancelled booking and confirming an ended hold. Cancelling and marking a
    // no-show need an open booking.
    const bool allowed = confirming ? booking.status != status && !refusal(booking.stays, id) : is_open(id);
    // Worked out before the booking is changed below, since a confirmed one could no longer be
    // told apart as confirmed or reinstated. No-shows are counted as "cancel".
    const auto* kind = !confirming ? "cancel" : is_open(id) ? "confirm" : "reinstate";
    if (expect(kind, set_status(id, status), allowed ? 200 : 409)) booking = {booking.stays, status, confirming};
  }

  // The fixed seed makes the draws repeatable, so a failing step can be reached again.
  std::mt19937 random_{2030};
  std::map<BookingId, Modelled> model_;
};

TEST_F(RandomRunTest, AgreesWithAModelOfWhoHoldsWhichNight) {
  // Stops at the first failure. Once model and server disagree, later differences would only
  // follow from it.
  for (int step = 0; step < 500 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    send_random_request();
    EXPECT_EQ(nights_on_calendar(), nights_in_model());
  }
  // Agreement would mean little if the draws never reached these cases, so each outcome has to
  // come up at least three times.
  for (const char* outcome : {"create 201", "create 409", "edit 200", "edit 409", "cancel 200", "confirm 200",
                              "reinstate 200", "reinstate 409"}) {
    EXPECT_GE(outcomes[outcome], 3) << "the run hardly tried " << outcome;
  }
}

}  // namespace
}  // namespace vendalune::test
