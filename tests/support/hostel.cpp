/*
 * Fills the database with a small property and shortens the calls that book in it. A test makes
 * lines with `line`, `booking_body` wraps them in a request, and the staff user posts it. `column`
 * then flattens a list from a reply into one text to compare.
 */
#include "support/hostel.h"

#include <fmt/format.h>

namespace vendalune::test {

JsonObject line(std::string_view unit, std::string_view arrive, std::string_view depart) {
  return {{"unit", unit}, {"arrive", arrive}, {"depart", depart}};
}

std::string booking_body(const JsonArray& lines, std::string_view fields) {
  JsonObject body{{"guest_name", "Ada"}, {"lines", lines}};
  const Json more = parse_json(fields).value();
  // Assigning by key adds or replaces: `{"guest_name":"Bo"}` takes the place of Ada,
  // `{"status":"hold"}` is added.
  for (const auto& field : more.as_object()) body[field.key()] = field.value();
  return write_json(body);
}

std::string column(const Json& objects, std::string_view key) {
  std::vector<std::string> values;
  for (const Json& object : objects.as_array()) {
    const Json& value = object.at(key);
    // Strings lose their quotes, so the text `"1001"` and the number 1001 look the same in the
    // result.
    values.push_back(value.is_string() ? std::string(value.get_string()) : write_json(value));
  }
  return fmt::to_string(fmt::join(values, " "));
}

Hostel::Hostel() {
  Db db = must(open_db(database_path(data_dir())));
  // The ids are written out because tests name units by them: `r1` is room 1, `b3` is bed 3. Types
  // come before rooms and rooms before beds, so each row refers to one that exists.
  must(db_exec(db, R"(
      BEGIN;
      INSERT INTO settings(key,val,updated_at) VALUES('hostel_mode','true',0);
      INSERT INTO room_types(id,name,kind,base_guests,max_guests,beds_per_room,created_at,updated_at)
        VALUES(1,'Double','room',2,3,1,0,0), (2,'Dorm','dorm',1,1,2,0,0);
      INSERT INTO rooms(id,type_id,name,sellable,gender,created_at,updated_at)
        VALUES(1,1,'101',1,'mixed',0,0), (2,1,'102',1,'mixed',0,0), (3,1,'103',0,'mixed',0,0),
              (4,2,'Dorm A',1,'mixed',0,0), (5,2,'Dorm B',1,'female',0,0);
      INSERT INTO beds(id,room_id,label,sort) VALUES(1,4,'1',1), (2,4,'2',2), (3,5,'1',1), (4,5,'2',2);
      INSERT INTO channels(id,name,active,sort,created_at) VALUES(1,'Roamly',1,1,0), (2,'Old Agent',0,2,0);
      COMMIT;)"));
}

BookingId Hostel::book(const JsonArray& lines, std::string_view fields) const {
  const Reply reply = try_to_book(lines, fields);
  // Stops here with the server's own answer, rather than later on a missing id.
  if (reply.status != 201) throw std::runtime_error("not booked: " + reply.summary());
  return reply.json().at("id").as_int64();
}

Reply Hostel::set_status(BookingId id, std::string_view status) const {
  return staff().post(fmt::format("/api/bookings/{}/status", id), write_json(JsonObject{{"status", status}}));
}

}  // namespace vendalune::test
