/*
 * Checks the API for room types, rooms, beds and stay times: what is stored, what is refused and
 * what the setup lists. The fixture builds one ordinary type and one dorm through the API, and the
 * tests rely on the ids this order gives. Requests go in as the owner or, for reading, as a
 * cleaner; results are compared with the answer, the tables and the audit log. Refusals must leave
 * the database exactly as it was, and limits must hold when requests arrive together.
 */
#include <fmt/format.h>

#include "support/app.h"

namespace vendalune::test {
namespace {

/// Hostel mode, with the type "Étoile" (1) and its room "Ωmega" (1), and the type "Dorm" (2) with its room "D" (2)
/// of three beds (1 to 3).
class RoomsTest : public App {
 protected:
  RoomsTest() {
    owner().put("/api/settings", R"({"hostel_mode":true})");
    owner().post("/api/room-types", R"({"name":"Étoile","base_guests":2,"max_guests":4,"checkin_time":"14:00"})");
    owner().post("/api/room-types", R"({"name":"Dorm","kind":"dorm","beds_per_room":3})");
    owner().post("/api/rooms", R"({"type_id":1,"names":"Ωmega"})");
    owner().post("/api/rooms", R"({"type_id":2,"names":"D"})");
    // The setup itself was logged; clearing it lets a test compare the whole log with its own
    // changes.
    sql("DELETE FROM audit");
  }

  Reply add_rooms(std::string_view names) const {
    // Writing the body as JSON escapes whatever the names contain, line breaks included.
    return owner().post("/api/rooms", write_json(JsonObject{{"type_id", 1}, {"names", names}}));
  }

  void add_cancelled_booking(std::int64_t room, std::optional<std::int64_t> bed) const {
    // IGNORE lets a test call this twice and hang both lines on booking 1. The booking is
    // cancelled and long past, yet it must still keep its room or bed from being deleted. Without
    // a bed, the line takes the whole room.
    sql("INSERT OR IGNORE INTO bookings(id,code,status,source,guest_name,created_at,updated_at) "
        "VALUES(1,'1','cancelled','phone','Guest',0,0)");
    sql("INSERT INTO booking_lines(booking_id,room_id,bed_id,arrive,depart,guests) "
        "VALUES(1,?,?,'2020-01-01','2020-01-02',1)",
        {room, bed});
  }

  std::string audit() const { return sql("SELECT user_id, action, detail FROM audit"); }
};

TEST_F(RoomsTest, ATypeKeepsOnlyWhatSuitsItsKind) {
  // An ordinary type has one bed per room whatever is sent, and without max_guests the maximum
  // follows base_guests, here 3. The name and the times are trimmed.
  EXPECT_EQ(owner()
                .post("/api/room-types", R"({"name":" Twin ","base_guests":3,"beds_per_room":5,"extra_fee":12.5,)"
                                         R"("checkin_time":" 14:30 ","checkout_time":"10:00","note":"Quiet"})")
                .summary(),
            R"(201 {"id":3})");
  // 12.50 equals the stored 12.5 and the bed count does not apply to this kind, so nothing changes
  // and the log below has no entry for this request.
  EXPECT_EQ(owner().put("/api/room-types/3", R"({"extra_fee":12.50,"beds_per_room":2})").body,
            R"({"id":3,"name":"Twin","kind":"room","base_guests":3,"max_guests":3,"beds_per_room":1,"extra_fee":12.5,)"
            R"("checkin_time":"14:30","checkout_time":"10:00","note":"Quiet"})");
  // Turning into a dorm forces one guest and no extra fee, whatever was sent or stored. An empty
  // time is cleared like null. A type may take its own name in other capitals without being its
  // own duplicate.
  EXPECT_EQ(owner()
                .put("/api/room-types/3", R"({"checkout_time":null,"checkin_time":"","kind":"dorm","name":"TWIN",)"
                                          R"("base_guests":9,"beds_per_room":6,"note":"Quiet"})")
                .body,
            R"({"id":3,"name":"TWIN","kind":"dorm","base_guests":1,"max_guests":1,"beds_per_room":6,"extra_fee":0,)"
            R"("checkin_time":null,"checkout_time":null,"note":"Quiet"})");
  EXPECT_EQ(sql("SELECT kind, max_guests, beds_per_room, extra_fee, checkin_time FROM room_types WHERE id = 3"),
            "dorm|1|6|0|NULL");
  EXPECT_EQ(owner().remove("/api/room-types/3").body, R"({"ok":true})");

  // The logged keys follow the order of the request. "note" is missing because its value stayed
  // the same, and the fee because it was not sent, although it was reset.
  EXPECT_EQ(audit(), R"(1|room_type.create|{"id":3,"name":"Twin"}
1|room_type.update|{"id":3,"keys":["checkout_time","checkin_time","kind","name","base_guests","beds_per_room"]}
1|room_type.delete|{"id":3,"name":"TWIN"})");
}

TEST_F(RoomsTest, TheExtraFeeFollowsThePropertysDecimals) {
  // A fee may have as many decimals as the property uses, so 0.001 passes with three and 12.345
  // fails with two. In binary, 0.07 times 100 is slightly more than 7, so an exact test for whole
  // cents would refuse a good fee. 1e12 is accepted and 1e13 is not. A null third value stands for
  // a refusal.
  const std::tuple<int, const char*, const char*> cases[] = {
      {2, "0.07", "0.07"},  {2, "15000.0", "15000"},   {2, "-0.0", "0"},     {2, "1e12", "1000000000000"},
      {3, "1e-3", "0.001"}, {2, "12.345", nullptr},    {0, "12.5", nullptr}, {2, "-1", nullptr},
      {2, "1e13", nullptr}, {2, R"("5000")", nullptr},
  };
  for (const auto& [decimals, fee, stored] : cases) {
    SCOPED_TRACE(fee);
    owner().put("/api/settings", fmt::format(R"({{"decimals":{}}})", decimals));
    const Reply reply = owner().put("/api/room-types/1", fmt::format(R"({{"extra_fee":{}}})", fee));
    if (stored) {
      EXPECT_EQ(sql("SELECT extra_fee FROM room_types WHERE id = 1"), stored);
    } else {
      EXPECT_EQ(reply.summary(), refused_field("extra_fee"));
    }
  }
}

TEST_F(RoomsTest, NamesAreExpandedInTheirOrder) {
  // Commas, semicolons and line breaks separate names, and empty pieces vanish. A range needs the
  // same text before both numbers: "A008~A010" expands and keeps its zeros, while "A1-B3" and
  // "Room 1-3" stay single names. Results keep the order typed, so 9 and 10 come before 0 and 1.
  const std::pair<const char*, const char*> cases[] = {
      {"103 - 105, 201;;7\r\n 8 ", "103\n104\n105\n201\n7\n8"},
      {"A008~A010", "A008\nA009\nA010"},
      {"9-10,0-1", "9\n10\n0\n1"},
      {"방1-방2", "방1\n방2"},
      {"A1-B3,Suite-A,Room 1-3,1~2-3", "A1-B3\nSuite-A\nRoom 1-3\n1~2-3"},
      {"999999999999999998-999999999999999999", "999999999999999998\n999999999999999999"},
  };
  for (const auto& [names, expanded] : cases) {
    EXPECT_EQ(add_rooms(names).status, 201) << names;
    // Ids above 2 leave out the fixture's rooms, and ordering by id gives the order in which the
    // names were added.
    EXPECT_EQ(sql("SELECT name FROM rooms WHERE id > 2 ORDER BY id"), expanded);
    sql("DELETE FROM rooms WHERE id > 2");
  }
}

TEST_F(RoomsTest, ARefusalNamesItsFirstBadFieldAndChangesNothing) {
  // Room 1 as a whole and bed 3 of the dorm now have a booking, which the deletions and the cut to
  // one bed below run into.
  add_cancelled_booking(1, std::nullopt);
  add_cancelled_booking(2, 3);
  // The answer repeats the name as the request spelled it, trimmed, not as it is stored.
  const auto duplicate = [](const char* name) {
    return fmt::format(R"(409 {{"error":"duplicate","name":"{}"}})", name);
  };
  const std::string missing = R"(404 {"error":"not_found"})";
  // An unknown field is named before an empty name, and the other fields follow a fixed order, not
  // that of the body: "kind" is named though a bad "note" precedes it. An id that does not exist
  // gives 404 before the body is judged. One request may add 200 names, so "1,1-200" fails on its
  // count of 201 before its duplicate matters. Names compare without regard to case, and the Greek
  // final sigma equals the capital one. Of two taken names, the first is reported.
  const std::tuple<const char*, const char*, const char*, std::string> cases[] = {
      {"POST", "/api/room-types", R"({"name":"","price":1})", refused_field("price")},
      {"POST", "/api/room-types", R"({"kind":"Dorm"})", refused_field("name")},
      {"POST", "/api/room-types", R"({"note":1,"name":"n","kind":"Dorm"})", refused_field("kind")},
      {"POST", "/api/room-types", R"({"name":"n","kind":"dorm","base_guests":0})", refused_field("base_guests")},
      {"POST", "/api/room-types", R"({"name":"n","base_guests":3,"max_guests":2})", refused_field("max_guests")},
      {"POST", "/api/room-types", R"({"name":"n","beds_per_room":41})", refused_field("beds_per_room")},
      {"POST", "/api/room-types", R"({"name":"n","checkout_time":"24:00"})", refused_field("checkout_time")},
      {"POST", "/api/room-types", R"({"name":" éTOILE"})", duplicate("éTOILE")},
      {"PUT", "/api/room-types/1", R"({"base_guests":5})", refused_field("base_guests")},
      {"PUT", "/api/room-types/1", R"({"name":"dorm"})", duplicate("dorm")},
      {"PUT", "/api/room-types/1", R"({"kind":"dorm"})", R"(400 {"error":"has_rooms"})"},
      {"PUT", "/api/room-types/9", R"({"price":1})", missing},
      {"DELETE", "/api/room-types/1", "", R"(409 {"error":"has_rooms"})"},
      {"DELETE", "/api/room-types/9", "", missing},
      {"POST", "/api/rooms", R"({"type_id":9})", refused_field("type_id")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":" ,;"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":["1","1",2]})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"1,\t2"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"twenty-one characters"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"5-3"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"1,1-200"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"1-200,x"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"1-999999999999999999"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"0-9999999999999999999"})", refused_field("names")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"οδος,ΟΔΟΣ"})", duplicate("ΟΔΟΣ")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"1,ωMEGA,d"})", duplicate("ωMEGA")},
      {"POST", "/api/rooms", R"({"type_id":1,"names":"D","sellable":1,"gender":"Mixed"})", refused_field("gender")},
      {"PUT", "/api/rooms/1", R"({"name":"d"})", duplicate("d")},
      {"PUT", "/api/rooms/1", R"({"beds":1})", refused_field("beds")},
      {"PUT", "/api/rooms/2", R"({"beds":0,"type_id":1})", refused_field("type_id")},
      {"PUT", "/api/rooms/2", R"({"gender":"Mixed","sellable":1})", refused_field("sellable")},
      {"PUT", "/api/rooms/2", R"({"beds":41})", refused_field("beds")},
      {"PUT", "/api/rooms/2", R"({"name":"E","beds":1})", R"(409 {"error":"has_bookings","field":"beds"})"},
      {"PUT", "/api/rooms/9", R"({"price":1})", missing},
      {"DELETE", "/api/rooms/1", "", R"(409 {"error":"has_bookings"})"},
      {"DELETE", "/api/rooms/2", "", R"(409 {"error":"has_bookings"})"},
      {"DELETE", "/api/rooms/9", "", missing},
  };
  const std::string before = dump();
  for (const auto& [method, path, body, refusal] : cases) {
    // All cases run on the same data, which works because a refusal changes nothing.
    EXPECT_EQ(owner().send(method, path, body).summary(), refusal) << method << " " << path << " " << body;
  }
  // Covers requests with a good part as well: the new name "E" must not be saved when the bed
  // count beside it is refused.
  EXPECT_EQ(dump(), before);
}

TEST_F(RoomsTest, TheLimitsHoldWhenRequestsRace) {
  const auto add_type = [&](int index) {
    return owner().post("/api/room-types", fmt::format(R"({{"name":"{}"}})", index));
  };
  // The fixture has two types and the limit is 50, so 48 of these 50 requests can succeed.
  EXPECT_EQ(statuses_of_burst(50, add_type), (std::map<int, int>{{201, 48}, {400, 2}}));
  EXPECT_EQ(add_type(50).summary(), R"(400 {"error":"limit"})");

  // Request 0 asks for 1001 to 1166, request 1 for 2001 to 2166, so no names clash. Two rooms plus
  // three times 166 make exactly 500, and the fourth request is refused as a whole.
  const auto add_166 = [&](int index) { return add_rooms(fmt::format("{0}001-{0}166", index + 1)); };
  EXPECT_EQ(statuses_of_burst(4, add_166), (std::map<int, int>{{201, 3}, {400, 1}}));
  EXPECT_EQ(sql("SELECT COUNT(*) FROM rooms"), "500");
  EXPECT_EQ(add_rooms("one more").summary(), R"(400 {"error":"limit"})");
}

TEST_F(RoomsTest, WithoutHostelModeNoDormTypeAppearsButTheOldOnesStayEditable) {
  owner().put("/api/settings", R"({"hostel_mode":false})");
  owner().post("/api/room-types", R"({"name":"Empty"})");
  const std::string refusal = R"(400 {"error":"hostel_mode_off"})";
  EXPECT_EQ(owner().post("/api/room-types", R"({"name":"Dorm","kind":"dorm"})").summary(), refusal);
  // Type 3 is an ordinary type, so this would make a new dorm. Type 2 below is one already, and
  // repeating its kind is no change.
  EXPECT_EQ(owner().put("/api/room-types/3", R"({"kind":"dorm"})").summary(), refusal);
  EXPECT_EQ(owner().put("/api/room-types/2", R"({"kind":"dorm","note":"Closed"})").status, 200);
}

TEST_F(RoomsTest, ADormGrowsAndShrinksAtItsEnd) {
  // The booking is on bed 2. Shrinking to two beds removes beds from the end and leaves this one,
  // so it is allowed.
  add_cancelled_booking(2, 2);
  owner().post("/api/room-types", R"({"name":"Loft","kind":"dorm"})");
  // Index 10 is the eleventh bed; new labels carry on counting from the existing three.
  EXPECT_EQ(owner().put("/api/rooms/2", R"({"beds":11})").json().at_pointer("/beds/10/label"), "11");
  // Same bed count, same name once trimmed, same sale state: the request succeeds without a log
  // entry.
  EXPECT_EQ(owner().put("/api/rooms/2", R"({"beds":11,"name":" D ","sellable":true})").status, 200);
  const std::string changed = R"({"id":2,"type_id":3,"name":"d","floor":"2F","sellable":false,"gender":"female",)"
                              R"("note":"Top","beds":[{"id":1,"label":"1"},{"id":2,"label":"2"}]})";
  EXPECT_EQ(owner()
                .put("/api/rooms/2", R"({"beds":2,"name":"d","type_id":3,"floor":"2F","sellable":false,)"
                                     R"("gender":"female","note":"Top"})")
                .body,
            changed);
  // An empty body changes nothing and returns the room as it stands.
  EXPECT_EQ(owner().put("/api/rooms/2", "{}").body, changed);

  EXPECT_EQ(audit(), R"(1|room_type.create|{"id":3,"name":"Loft"}
1|room.update|{"id":2,"keys":["beds"]}
1|room.update|{"id":2,"keys":["beds","name","type_id","floor","sellable","gender","note"]})");
}

TEST_F(RoomsTest, ANewUnitDoesNotInheritTheStateOfADeletedOne) {
  // A unit is written as "b" or "r" followed by the id of its bed or room. State left behind would
  // pass to a later unit given the same id.
  for (const char* unit : {"b1", "b2", "b3", "r1"}) {
    sql("INSERT INTO unit_state(unit,state,repair,updated_at) VALUES(?,'dirty',1,0)", {unit});
  }
  const auto marked = [&] { return sql("SELECT unit FROM unit_state ORDER BY unit"); };

  // Cutting the dorm from three beds to two removes bed 3 and its state with it.
  owner().put("/api/rooms/2", R"({"beds":2})");
  EXPECT_EQ(marked(), "b1\nb2\nr1");
  EXPECT_EQ(owner().remove("/api/rooms/1").body, R"({"ok":true})");
  EXPECT_EQ(marked(), "b1\nb2");
  // Deleting a dorm room takes its remaining beds and their states along.
  owner().remove("/api/rooms/2");
  EXPECT_EQ(marked(), "");
  EXPECT_EQ(sql("SELECT COUNT(*) FROM beds"), "0");
  EXPECT_THAT(audit(), HasSubstr(R"(1|room.delete|{"id":1,"name":"Ωmega"})"));
}

TEST_F(RoomsTest, TheSetupListsRoomsInNaturalOrderAndCountsWhatIsOnSale) {
  // "10" gets id 3 and "9" gets id 4, so the listing below, with 9 first, cannot come from the
  // order of ids or from comparing plain text.
  EXPECT_EQ(owner().post("/api/rooms", R"({"type_id":1,"names":["10","9"],"floor":"1","sellable":false})").summary(),
            R"(201 {"ids":[3,4]})");
  // One request gives one log entry with a count, however many rooms it adds.
  EXPECT_EQ(audit(), R"(1|room.create|{"type_id":1,"count":2})");
  // The four units on sale are the room "Ωmega" and the dorm's three beds; the two new rooms are
  // not for sale. The type's own empty check-out stays null, beside the property's time at the
  // top.
  EXPECT_EQ(cleaner().get("/api/rooms").body,
            R"({"hostel_mode":true,"checkin_time":"15:00","checkout_time":"11:00","types":[)"
            R"({"id":1,"name":"Étoile","kind":"room","base_guests":2,"max_guests":4,"beds_per_room":1,"extra_fee":0,)"
            R"("checkin_time":"14:00","checkout_time":null,"note":"","rooms":[)"
            R"({"id":4,"type_id":1,"name":"9","floor":"1","sellable":false,"gender":"mixed","note":"","beds":[]},)"
            R"({"id":3,"type_id":1,"name":"10","floor":"1","sellable":false,"gender":"mixed","note":"","beds":[]},)"
            R"({"id":1,"type_id":1,"name":"Ωmega","floor":"","sellable":true,"gender":"mixed","note":"","beds":[]}]},)"
            R"({"id":2,"name":"Dorm","kind":"dorm","base_guests":1,"max_guests":1,"beds_per_room":3,"extra_fee":0,)"
            R"("checkin_time":null,"checkout_time":null,"note":"","rooms":[)"
            R"({"id":2,"type_id":2,"name":"D","floor":"","sellable":true,"gender":"mixed","note":"",)"
            R"("beds":[{"id":1,"label":"1"},{"id":2,"label":"2"},{"id":3,"label":"3"}]}]}],)"
            R"("count":{"types":2,"rooms":4,"beds":3,"sellable_units":4}})");

  owner().put("/api/settings", R"({"hostel_mode":false})");
  // The beds are still counted, but with hostel mode off the dorm offers nothing for sale, which
  // leaves "Ωmega".
  EXPECT_THAT(owner().get("/api/rooms").body, HasSubstr(R"("beds":3,"sellable_units":1})"));
}

TEST_F(RoomsTest, TheSetupShowsAnOddKindOrGenderAsStoredWhileTheRulesTakeItForAWholeRoom) {
  {
    Db db = must(open_db(database_path(data_dir())));
    must(db_exec(db,
                 "PRAGMA ignore_check_constraints = ON; UPDATE room_types SET kind = 'Dorm' WHERE id = 2; "
                 "UPDATE rooms SET gender = 'Female' WHERE id = 2;"));
  }
  const Json setup = cleaner().get("/api/rooms").json();
  EXPECT_EQ(setup.at_pointer("/types/1/kind"), "Dorm");
  // The beds still have their rows, but a kind other than exactly "dorm" is treated as a whole
  // room, so none are listed.
  EXPECT_EQ(write_json(setup.at_pointer("/types/1/rooms/0")),
            R"({"id":2,"type_id":2,"name":"D","floor":"","sellable":true,"gender":"Female","note":"","beds":[]})");
  // Both rooms now count as one unit each, and no beds are counted.
  EXPECT_EQ(write_json(setup.at("count")), R"({"types":2,"rooms":2,"beds":0,"sellable_units":2})");
  EXPECT_EQ(owner().put("/api/rooms/2", R"({"beds":2})").summary(), refused_field("beds"));
}

TEST_F(RoomsTest, StayTimesComeFromTheTypeThenTheWeekdayThenTheProperty) {
  // Days run from 0 for Sunday to 6 for Saturday. The Saturday entry should not turn up in any
  // answer below, so a weekday that is off by one would be noticed.
  owner().put("/api/settings", R"({"checkin_by_day":{"5":"16:00"},"checkout_by_day":{"0":"12:00","6":"09:00"}})");
  const auto stay_times = [&](std::string_view query) {
    return cleaner().get(fmt::format("/api/stay-times?{}", query));
  };

  // From a Friday to a Sunday.
  EXPECT_EQ(stay_times("from=x&from=2027-01-01&to=2027-01-03").body,
            R"({"from":"2027-01-01","to":"2027-01-03","nights":2,"checkin":"16:00","checkin_source":"day",)"
            R"("checkout":"12:00","checkout_source":"day"})");
  // The type's 14:00 beats the 16:00 set for Fridays. The type has no check-out time and Monday
  // has no entry, so check-out falls to the property's 11:00.
  EXPECT_THAT(stay_times("from=2027-01-01&to=2027-01-04&type=1").body,
              HasSubstr(R"("checkin":"14:00","checkin_source":"type","checkout":"11:00","checkout_source":"default")"));
  // 365 nights is the longest stay accepted; one day more is refused below and blamed on "to".
  EXPECT_EQ(stay_times("from=2027-01-01&to=2028-01-01").json().at("nights"), 365);

  // Fields are checked in the order from, to, type, so the stay without a night is reported before
  // its bad type. An escaped hyphen is not decoded, which makes the date invalid. A "type" without
  // a value is refused, not ignored.
  const std::pair<const char*, const char*> refused[] = {
      {"", "from"},
      {"from=2027%2D01-01&to=2027-01-03", "from"},
      {"from=2027-01-01&to=2027-01-01&type=x", "to"},
      {"from=2027-01-01&to=2028-01-02", "to"},
      {"from=2027-01-01&to=2027-01-02&type", "type"},
      {"from=2027-01-01&to=2027-01-02&type=9", "type"},
  };
  for (const auto& [query, field] : refused) EXPECT_EQ(stay_times(query).summary(), refused_field(field)) << query;
}

}  // namespace
}  // namespace vendalune::test
