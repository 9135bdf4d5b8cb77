// Taking a booking.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using CreateBookingTest = Hostel;

TEST_F(CreateBookingTest, StoresTheHeaderTheLinesAndALogEntry) {
  // Taken before the request, so that the logged time must lie between this and the time after it.
  const UnixTime before = now_unix();
  // Name, gender and eta are sent with white space around them and stored without it, while the
  // line break inside the note stays. The hold_hours are accepted, but the booking is confirmed
  // and stores NULL for the end of a hold.
  EXPECT_EQ(try_to_book({line("r2"), line("b3", "2030-05-11", "2030-05-14")}, R"({
      "guest_name":" 김민지\n","guest_phone":"+82 (10) 1234-5678","guest_email":"min@example.org","guest_country":"KR",
      "guest_gender":" female ","eta":" 09:30 ","note":"late\nbus","vehicle":"12가3456","hold_hours":5,
      "source":"channel","channel_id":1,"channel_ref":"AB-1"})")
                .summary(),
            R"(201 {"id":1,"code":"1001"})");

  // The clock is not fixed, so the time is read back from the log and put into the expected row,
  // which also shows that the booking and its log entry share one time.
  const std::string at = sql("SELECT at FROM booking_log");
  EXPECT_THAT(std::stoll(at), testing::AllOf(testing::Ge(before), testing::Le(now_unix())));
  EXPECT_EQ(sql("SELECT * FROM bookings"),
            fmt::format("1|1001|confirmed|channel|1|AB-1|김민지|+82 (10) 1234-5678|min@example.org|KR|female|09:30|"
                        "late\nbus|NULL||{0}|2|{0}|12가3456",
                        at));
  // Unit r2 is room 2 without a bed, and b3 is bed 3, which stands in room 5.
  EXPECT_EQ(sql("SELECT booking_id, room_id, bed_id, arrive, depart, guests FROM booking_lines"),
            "1|2|NULL|2030-05-10|2030-05-12|2\n1|5|3|2030-05-11|2030-05-14|1");
  EXPECT_EQ(sql("SELECT booking_id, user_id, action, detail FROM booking_log"), R"(1|2|create|{"code":"1001"})");
}

TEST_F(CreateBookingTest, AHoldLastsSixHoursUnlessToldOtherwise) {
  book({line("r1")}, R"({"status":"hold"})");
  book({line("r2")}, R"({"status":"hold","hold_hours":168})");
  // The times are in seconds, and dividing by 3600.0 rather than 3600 keeps a part of an hour from
  // being cut off. 168 hours is the longest hold; 169 is refused in the next test.
  EXPECT_EQ(sql("SELECT status, (hold_until - created_at) / 3600.0 FROM bookings"), "hold|6.0\nhold|168.0");
}

TEST_F(CreateBookingTest, RefusesTheFirstBadFieldAndChangesNothing) {
  // The filler is digits, which a phone number may hold, so that only the length can be at fault.
  const auto too_long = [](std::string_view key, std::size_t length) {
    return write_json(JsonObject{{key, std::string(length, '1')}});
  };
  // Cases with two faults fix the order of the checks, which is not the order of the body:
  // guest_name is named although guest_phone comes first in it. An unknown key such as zz outranks
  // even an empty name. Channel 2 exists but is switched off, and channel 9 does not exist; both
  // are refused as channel_id.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"guest_name":"","zz":1,"id":1})", "zz"},
      {R"({"guest_phone":"x","guest_name":"  "})", "guest_name"},
      {R"({"guest_name":"a\tb"})", "guest_name"},
      {too_long("guest_name", 101), "guest_name"},
      {R"({"guest_phone":"010.1234"})", "guest_phone"},
      {R"({"guest_phone":null})", "guest_phone"},
      {too_long("guest_phone", 31), "guest_phone"},
      {R"({"guest_email":"@b"})", "guest_email"},
      {R"({"guest_email":"a@"})", "guest_email"},
      {R"({"guest_email":"a@b@c"})", "guest_email"},
      {R"({"guest_email":"a\u00a0b@c"})", "guest_email"},
      {R"({"guest_country":"kr"})", "guest_country"},
      {R"({"guest_country":"K"})", "guest_country"},
      {R"({"guest_gender":"Male"})", "guest_gender"},
      {R"({"eta":"9:30"})", "eta"},
      {R"({"eta":930})", "eta"},
      {too_long("note", 1001), "note"},
      {R"({"source":" phone","vehicle":"a\nb"})", "vehicle"},
      {R"({"source":" phone"})", "source"},
      {R"({"source":"channel"})", "channel_id"},
      {R"({"source":"channel","channel_id":1.0})", "channel_id"},
      {R"({"source":"channel","channel_id":2})", "channel_id"},
      {R"({"source":"channel","channel_id":9,"lines":[]})", "channel_id"},
      {R"({"channel_id":0})", "channel_id"},
      {R"({"channel_id":1})", "channel_id"},
      {R"({"channel_id":null,"channel_ref":"A"})", "channel_ref"},
      {R"({"status":"cancelled","hold_hours":0})", "status"},
      {R"({"hold_hours":169,"source":"channel","channel_id":9})", "hold_hours"},
      {R"({"lines":[]})", "lines"},
      {R"({"lines":null})", "lines"},
      {write_json(JsonObject{{"lines", JsonArray(51, line("r1"))}}), "lines"},
  };
  const std::string before = dump();
  for (const auto& [fields, field] : cases) {
    EXPECT_EQ(try_to_book({line("r1")}, fields).summary(), refused_field(field)) << fields;
  }
  // Posted directly because try_to_book fills in a guest name. The missing name is reported ahead
  // of the bad eta.
  EXPECT_EQ(staff().post("/api/bookings", R"({"eta":1})").summary(), refused_field("guest_name"));
  EXPECT_EQ(dump(), before);
}

TEST_F(CreateBookingTest, ARefusalNamesTheFirstLineThatFails) {
  book({line("r2")});
  // The guests are taken as Json so that a case can pass a string or null as well as a number.
  const auto with_guests = [](std::string_view unit, Json guests) {
    JsonObject changed = line(unit);
    changed["guests"] = std::move(guests);
    return changed;
  };
  const auto bad = [](std::string_view key) {
    return fmt::format(R"(400 {{"error":"invalid","field":"lines","line":1,"key":"{}"}})", key);
  };
  // Each case is the second of three lines, hence "line":1 counted from zero. The b1 case overlaps
  // the first line of the same request, from the 11th to the 12th. 2030-05-10 to 2031-05-11 is 366
  // nights, one too many. Nine guests in r3 give not_sellable, so that check comes before the one
  // on guests.
  const std::pair<Json, std::string> cases[] = {
      {"r1", bad("unit")},
      {line("R1"), bad("unit")},
      {line("r4"), bad("unit")},
      {line("b1", "2030-05-11", "2030-05-13"), bad("unit")},
      {line("r1", "2030-02-30"), bad("arrive")},
      {line("r3", "2030-05-10", "2030-05-10"), bad("depart")},
      {line("r1", "2030-05-10", "2031-05-11"), bad("depart")},
      {with_guests("r1", 0), bad("guests")},
      {with_guests("r1", "2"), bad("guests")},
      {with_guests("r2", 4), bad("guests")},
      {with_guests("b3", 2), bad("guests")},
      {with_guests("r3", 9), R"(409 {"error":"not_sellable","line":1,"unit":"r3"})"},
      {line("b3"), R"(400 {"error":"gender_room","line":1,"unit":"b3"})"},
      {line("r2", "2030-05-11", "2030-05-20"), R"(409 {"error":"taken","line":1,"unit":"r2","code":"1001"})"},
  };
  const std::string before = dump();
  for (const auto& [second, refusal] : cases) {
    // The third line names no unit either, but the answer must stop at the second.
    EXPECT_EQ(try_to_book({line("b1"), second, line("nowhere")}).summary(), refusal) << write_json(second);
  }
  // b3 is refused to a male guest as well as to one of no stated gender; the first test books it
  // for a female guest.
  EXPECT_THAT(try_to_book({line("b3")}, R"({"guest_gender":"male"})").body, HasSubstr("gender_room"));
  EXPECT_EQ(dump(), before);

  // These lie just inside the limits: the second stay in b1 begins on the day the first one ends
  // and lasts exactly 365 nights, and r1 takes three guests.
  book({line("b1"), line("b1", "2030-05-12", "2031-05-12"), with_guests("r1", 3), with_guests("b2", nullptr)});
  sql("DELETE FROM settings");
  EXPECT_EQ(try_to_book({line("b4")}).summary(), R"(400 {"error":"hostel_mode_off","line":0})");
}

TEST_F(CreateBookingTest, AChannelsReferenceIsTakenOnceWhateverItsCase) {
  const auto from_channel = [&](int channel, std::string_view reference, std::string_view unit) {
    return try_to_book({line(unit)}, write_json(JsonObject{
                                         {"source", "channel"}, {"channel_id", channel}, {"channel_ref", reference}}));
  };
  // Channel 2 starts switched off and would be refused before its reference mattered.
  sql("UPDATE channels SET active = 1");
  EXPECT_EQ(from_channel(1, "Äb-1", "r1").status, 201);
  // Cancelling frees the room but not the reference, which the next request still finds taken.
  set_status(1, "cancelled");

  EXPECT_EQ(from_channel(1, " äB-1 ", "r1").summary(), R"(409 {"error":"duplicate_ref","id":1,"code":"1001"})");
  // A reference need only be unique within its channel.
  EXPECT_EQ(from_channel(2, "Äb-1", "r1").status, 201);
  // An empty reference is no reference, so two bookings of one channel may both have it.
  EXPECT_EQ(from_channel(1, "", "b1").status, 201);
  EXPECT_EQ(from_channel(1, "", "b2").status, 201);
}

TEST_F(CreateBookingTest, AReferenceIsFoundAmongThoseThatBeginInAnyCase) {
  const auto from_roamly = [&](std::string_view reference, std::string_view unit) {
    return try_to_book({line(unit)},
                       write_json(JsonObject{{"source", "channel"}, {"channel_id", 1}, {"channel_ref", reference}}));
  };
  // U+212A is the Kelvin sign, which folds to a plain k though it takes three bytes in UTF-8. A
  // search that folds only ASCII letters would miss it.
  EXPECT_EQ(from_roamly("B\u212A-7", "r1").status, 201);
  EXPECT_EQ(from_roamly("bk-70", "r2").status, 201);
  // "Bk-7" also begins the second reference, "bk-70", but only the whole of the first one matches,
  // so booking 1 is named.
  EXPECT_EQ(from_roamly("Bk-7", "b1").summary(), R"(409 {"error":"duplicate_ref","id":1,"code":"1001"})");
  EXPECT_EQ(from_roamly("BK-70", "b1").summary(), R"(409 {"error":"duplicate_ref","id":2,"code":"1002"})");
  // Both stored references begin with this one and neither equals it, so it is free.
  EXPECT_EQ(from_roamly("BK-", "b1").status, 201);
}

TEST_F(CreateBookingTest, AFaultHalfWayLeavesNothingBehind) {
  // RAISE(FAIL) stops the statement but leaves the transaction and its earlier changes in place,
  // so undoing them is up to the program.
  sql("CREATE TRIGGER full BEFORE INSERT ON booking_log BEGIN SELECT RAISE(FAIL, 'disk full'); END");
  const std::string before = dump();
  EXPECT_EQ(try_to_book({line("r1")}).summary(), R"(500 {"error":"internal"})");
  EXPECT_EQ(dump(), before);
}

TEST_F(CreateBookingTest, CodesFollowTheStoredCounter) {
  // The counter holds the last number used, so 2000 leads to code 2001.
  sql("INSERT INTO meta VALUES('booking_seq', '2000')");
  EXPECT_EQ(try_to_book({line("r1")}).body, R"({"id":1,"code":"2001"})");
  // This is the largest signed 64-bit number. The next code would overflow, and the request must
  // fail instead of wrapping round.
  sql("UPDATE meta SET val = '9223372036854775807' WHERE name = 'booking_seq'");
  EXPECT_EQ(try_to_book({line("r2")}).status, 500);
}

}  // namespace
}  // namespace vendalune::test
