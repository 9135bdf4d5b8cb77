// Changing a booking's guest, status and lines.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

// The helpers all aim at booking 1, so a test has to create the booking it wants to change first.
class BookingChangeTest : public Hostel {
 protected:
  Reply update(std::string_view body) const { return owner().put("/api/bookings/1", body); }
  Reply post_status(std::string_view body) const { return owner().post("/api/bookings/1/status", body); }
  Reply put_lines(const JsonArray& lines) const {
    return owner().put("/api/bookings/1/lines", write_json(JsonObject{{"lines", lines}}));
  }

  std::string log_after_creation() const {
    // Leaves out the entries for creation, so that the log holds just what the test itself did.
    return sql("SELECT user_id, action, detail FROM booking_log WHERE action <> 'create'");
  }

  static JsonObject named(Json id, JsonObject changed) {
    // An id says which stored line is meant; null, like no id at all, stands for a new line.
    changed["id"] = std::move(id);
    return changed;
  }
};

TEST_F(BookingChangeTest, AnUpdateLogsOnlyWhatDiffers) {
  book({line("r1")}, R"({"eta":"10:00","note":"kept","source":"channel","channel_id":1,"channel_ref":"A1"})");
  // A known old time: the dump would show an update that should not have happened, and "> 7" below
  // shows one that did.
  sql("UPDATE bookings SET updated_at = 7");
  const std::string before = dump();
  // Trimmed, this is the name already stored, so neither the time nor the log may change.
  EXPECT_EQ(update(R"({"guest_name":" Ada "})").status, 200);
  // One key that is not allowed here refuses the whole body, and the note is not saved.
  EXPECT_EQ(update(R"({"note":"new","status":"hold"})").summary(), refused_field("status"));
  EXPECT_EQ(owner().put("/api/bookings/9", R"({"status":"hold"})").status, 404);
  EXPECT_EQ(dump(), before);

  // Leaving the channel as source also clears channel_id and channel_ref, though the request does
  // not name them, and both are logged. The name is sent too but does not differ, so it is missing
  // from the keys. A blank eta becomes NULL.
  const Reply reply = update(R"({"source":"walkin","eta":" ","guest_phone":"123","guest_name":"Ada"})");
  EXPECT_EQ(reply.json(), detail(1));
  EXPECT_EQ(sql("SELECT guest_phone, eta, note, source, channel_id, channel_ref, updated_at > 7 FROM bookings"),
            "123|NULL|kept|walkin|NULL||1");
  EXPECT_EQ(log_after_creation(),
            R"(1|update|{"keys":["guest_phone","eta","source","channel_id","channel_ref"],"changes":{)"
            R"("guest_phone":["","123"],"eta":["10:00",null],"source":["channel","walkin"],"channel_id":[1,null],)"
            R"("channel_ref":["A1",""]}})");
}

TEST_F(BookingChangeTest, ABookingMayKeepAChannelAndAReferenceThatItCouldNotBeGiven) {
  book({line("r1")}, R"({"source":"channel","channel_id":1,"channel_ref":"A1"})");
  book({line("r2")}, R"({"source":"channel","channel_id":1,"channel_ref":"B2"})");
  sql("UPDATE channels SET active = 0");
  // The channel is no longer active, but the booking already has it. The new reference differs
  // from its own only in case, which is no clash with itself.
  EXPECT_EQ(update(R"({"channel_ref":"a1"})").status, 200);
  // References are compared without regard to case, so this meets "B2" of the other booking.
  EXPECT_EQ(update(R"({"channel_ref":"b2"})").summary(), R"(409 {"error":"duplicate_ref","id":2,"code":"1002"})");
  EXPECT_EQ(update(R"({"channel_id":2})").summary(), refused_field("channel_id"));

  // Now both bookings share a reference. An update that leaves it alone is not judged by it.
  sql("UPDATE bookings SET channel_ref = 'same'");
  EXPECT_EQ(update(R"({"note":"still fine"})").status, 200);
}

TEST_F(BookingChangeTest, ANewGenderMustFitTheDormWhileTheBookingIsLive) {
  // Only b3 is in a women's dorm. It is the third line, and lines are counted from zero, hence the
  // 2 in the refusal.
  book({line("r1"), line("b1"), line("b3")}, R"({"guest_gender":"female","status":"hold"})");
  for (const char* body : {R"({"guest_gender":"male"})", R"({"guest_gender":""})"}) {
    EXPECT_EQ(update(body).summary(), R"(400 {"error":"gender_room","line":2,"unit":"b3"})");
  }
  // The stored gender no longer fits the dorm, but sending the same one again is no change and is
  // not checked.
  sql("UPDATE rooms SET gender = 'male' WHERE id = 5");
  EXPECT_EQ(update(R"({"guest_gender":"female","note":"the gender stays"})").status, 200);
  // Once the hold has ended the booking no longer claims the bed, so the gender may be cleared.
  end_hold(1);
  EXPECT_EQ(update(R"({"guest_gender":""})").status, 200);
}

TEST_F(BookingChangeTest, OnlyTheseChangesOfStatusAreAllowed) {
  book({line("r1")});
  const auto statuses = enum_names(BookingStatus());
  std::string allowed;
  for (const char* from : statuses) {
    for (const char* to : statuses) {
      // Each pair starts afresh from a status set directly, as a change that succeeded would spoil
      // the next one. The hold is long over, and may still be confirmed or renewed while its unit
      // is free.
      sql("UPDATE bookings SET status = ?, hold_until = 1", {from});
      const Reply reply = post_status(write_json(JsonObject{{"status", to}, {"hold_hours", 1}}));
      // Only this refusal marks a pair as not allowed. Any other failure has no matching status in
      // its reply and fails the test.
      if (reply.summary() == R"(409 {"error":"bad_change"})") continue;
      EXPECT_EQ(reply.json().at("status"), to);
      allowed += fmt::format("{}>{} ", from, to);
    }
  }
  // A confirmed booking cannot go back to a hold, and a cancelled one or a no-show can only be
  // confirmed again.
  EXPECT_EQ(allowed,
            "confirmed>cancelled confirmed>noshow hold>confirmed hold>hold hold>cancelled hold>noshow "
            "cancelled>confirmed noshow>confirmed ");
}

TEST_F(BookingChangeTest, AHoldIsRenewedCancelledAndReinstated) {
  book({line("r1")}, R"({"status":"hold","hold_hours":48})");
  const auto stored = [&] { return sql("SELECT status, hold_until IS NULL, cancel_reason FROM bookings"); };

  const Json renewed = post_status(R"({"status":"hold","hold_hours":2})").json();
  const UnixTime hold_until = renewed.at("hold_until").as_int64();
  // Two hours are 7200 seconds, counted from the renewal and not added to the 48 hours given
  // before.
  EXPECT_EQ(hold_until, renewed.at("updated_at").as_int64() + 7200);
  post_status(R"({"status":"cancelled","reason":" missed\nthe bus "})");
  // Cancelling keeps hold_until, while confirming clears it. The reason loses its outer spaces but
  // keeps the line break inside.
  EXPECT_EQ(stored(), "cancelled|0|missed\nthe bus");
  post_status(R"({"status":"confirmed","reason":" "})");
  EXPECT_EQ(stored(), "confirmed|1|");

  // A renewal is logged as "hold" with its new end, the others as "status" with both names. A
  // blank reason is left out of the entry.
  EXPECT_EQ(log_after_creation(), fmt::format(R"(1|hold|{{"hold_until":{}}}
1|status|{{"from":"hold","to":"cancelled","reason":"missed\nthe bus"}}
1|status|{{"from":"cancelled","to":"confirmed"}})",
                                              hold_until));
}

TEST_F(BookingChangeTest, ARefusedChangeOfStatusLeavesNoTrace) {
  book({line("b1"), line("r1")}, R"({"status":"hold"})");
  // The hold on b1 and r1 is over, which lets the next booking take r1. Bringing the first one
  // back then fails at its second line, number 1 from zero.
  end_hold(1);
  book({line("r1")});
  const std::string taken = R"(409 {"error":"taken","line":1,"unit":"r1","code":"1002"})";
  // Shows which fault is reported first: an unknown key, then the status, the reason and the
  // hours. A hold sent without hours is no renewal, so it is a bad_change before the units are
  // looked at.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"status":7,"note":""})", refused_field("note")},
      {R"({"reason":7})", refused_field("status")},
      {R"({"status":"cancelled","reason":"a\tb","hold_hours":0})", refused_field("reason")},
      {R"({"status":"cancelled","hold_hours":null})", refused_field("hold_hours")},
      {R"({"status":"hold"})", R"(409 {"error":"bad_change"})"},
      {R"({"status":"hold","hold_hours":1})", taken},
      {R"({"status":"confirmed"})", taken},
  };
  const std::string before = dump();
  for (const auto& [body, refusal] : cases) EXPECT_EQ(post_status(body).summary(), refusal) << body;
  // Booking 9 does not exist, yet an unknown status is refused before the booking is looked up.
  EXPECT_EQ(set_status(9, "lost").summary(), refused_field("status"));
  EXPECT_EQ(set_status(9, "noshow").status, 404);
  EXPECT_EQ(dump(), before);
}

TEST_F(BookingChangeTest, OnlyUnitsThatAreStillOnSaleAreConfirmed) {
  book({line("r1")}, R"({"status":"hold"})");
  sql("UPDATE rooms SET sellable = 0");
  EXPECT_EQ(post_status(R"({"status":"hold","hold_hours":1})").status, 200) << "a live hold has its units already";
  EXPECT_EQ(set_status(1, "confirmed").summary(), R"(409 {"error":"not_sellable","line":0,"unit":"r1"})");

  // On sale again, so that only the number of guests could still stand in the way: the line has
  // two, and the type now takes one.
  sql("UPDATE rooms SET sellable = 1");
  sql("UPDATE room_types SET base_guests = 1, max_guests = 1");
  EXPECT_EQ(set_status(1, "confirmed").status, 200) << "the number of guests is not judged again";
}

TEST_F(BookingChangeTest, ABookingIsNotCalledOffWhileAGuestIsInHouse) {
  book({line("r1"), line("r2")});
  // One line of the two is enough to block the whole booking.
  sql("UPDATE booking_lines SET checked_in_at = 1 WHERE id = 2");
  EXPECT_EQ(set_status(1, "noshow").summary(), R"(409 {"error":"checked_in"})");
  sql("UPDATE booking_lines SET checked_out_at = 2 WHERE id = 2");
  EXPECT_EQ(set_status(1, "cancelled").status, 200);
  EXPECT_EQ(put_lines({line("b1")}).summary(), R"(409 {"error":"not_active"})");
}

TEST_F(BookingChangeTest, LinesAreChangedAddedAndDeletedInOneEdit) {
  book({line("r1"), line("r2")});
  const Reply reply = put_lines({named(nullptr, line("r2")), named(1, line("b2", "2030-06-01", "2030-06-02"))});

  EXPECT_EQ(reply.json(), detail(1));
  EXPECT_EQ(column(reply.json().at("lines"), "id"), "1 3");
  EXPECT_EQ(log_after_creation(),
            R"(1|lines|{"before":[)"
            R"({"unit":"r1","room":"101","bed":null,"arrive":"2030-05-10","depart":"2030-05-12","guests":2},)"
            R"({"unit":"r2","room":"102","bed":null,"arrive":"2030-05-10","depart":"2030-05-12","guests":2}],"after":[)"
            R"({"unit":"b2","room":"Dorm A","bed":"2","arrive":"2030-06-01","depart":"2030-06-02","guests":1},)"
            R"({"unit":"r2","room":"102","bed":null,"arrive":"2030-05-10","depart":"2030-05-12","guests":2}]})");
}

TEST_F(BookingChangeTest, AnEditProtectsStaysThatHaveBegun) {
  book({line("r1"), line("r2"), line("b1")});
  book({line("b2")});
  sql("UPDATE booking_lines SET checked_in_at = 1 WHERE id <= 2");
  sql("UPDATE booking_lines SET checked_out_at = 2 WHERE id = 2");
  const JsonObject in_house = named(1, line("r1"));
  const JsonObject departed = named(2, line("r2"));
  JsonObject fewer_guests = departed;
  fewer_guests["guests"] = 1;

  const std::string bad_id = R"(400 {"error":"invalid","field":"lines","line":1,"key":"id"})";
  // Ids come first: one of another booking, one sent as text and one used twice are refused, even
  // ahead of a unit that does not exist. A stay that has begun and is missing from the list is
  // named by its id, as it has no place there, and this comes before changes to lines that are
  // present. A departed line may not change its guests or dates, and one in house may not change
  // its unit or arrival.
  const std::pair<JsonArray, std::string> cases[] = {
      {{line("nowhere"), named(4, line("r2"))}, bad_id},
      {{in_house, named("2", line("r2"))}, bad_id},
      {{in_house, named(1, line("r2"))}, bad_id},
      {{}, refused_field("lines")},
      {{in_house, line("b3")}, R"(400 {"error":"gender_room","line":1,"unit":"b3"})"},
      {{in_house, line("r2")}, R"(409 {"error":"checked_out","id":2})"},
      {{fewer_guests, line("r1")}, R"(409 {"error":"checked_in","id":1})"},
      {{in_house, fewer_guests}, R"(409 {"error":"checked_out","line":1})"},
      {{in_house, named(2, line("r2", "2030-05-10", "2030-05-11"))}, R"(409 {"error":"checked_out","line":1})"},
      {{departed, named(1, line("b1"))}, R"(409 {"error":"checked_in","line":1})"},
      {{departed, named(1, line("r1", "2030-05-09"))}, R"(409 {"error":"checked_in","line":1})"},
  };
  const std::string before = dump();
  for (const auto& [lines, refusal] : cases) EXPECT_EQ(put_lines(lines).summary(), refusal) << write_json(lines);
  // The unknown key is reported although there is no booking 9.
  EXPECT_EQ(owner().put("/api/bookings/9/lines", R"({"note":""})").summary(), refused_field("note"));
  EXPECT_EQ(dump(), before);

  EXPECT_EQ(put_lines({departed, named(1, line("r1", "2030-05-10", "2030-05-15"))}).status, 200);
  EXPECT_EQ(sql("SELECT id, depart, checked_in_at FROM booking_lines WHERE booking_id = 1"),
            "1|2030-05-15|1\n2|2030-05-12|1");
}

}  // namespace
}  // namespace vendalune::test
