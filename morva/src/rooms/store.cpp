/*
 * Reads types, rooms and beds into records, either the whole property at once or single rows by
 * id. The two SELECT texts are shared by the list and the single lookups, and the row readers pick
 * columns by position. For the whole property, beds and rooms are first grouped by their parent's
 * id and then moved into the types. A single lookup that finds no row becomes a failure, which for
 * a type the caller chooses.
 */
#include "rooms/store.h"

#include <algorithm>
#include <unordered_map>

#include "rooms/natural_order.h"

namespace vendalune {
namespace {

// The column order here is a contract with `read_room_type`, which reads by index: a column put in
// the middle shifts all those after it. `SELECT_ROOMS` and `read_room` are tied in the same way.
const std::string SELECT_TYPES =
    "SELECT id, name, kind, base_guests, max_guests, beds_per_room, extra_fee, checkin_time, checkout_time, note "
    "FROM room_types";
const std::string SELECT_ROOMS = "SELECT id, type_id, name, floor, sellable, gender, note FROM rooms";

RoomType read_room_type(const Row& row) {
  return {.id = row.integer(0),
          .name = row.text(1),
          .kind = row.choice(2, RoomKind::Room),
          .stored_kind = row.text(2),
          .base_guests = row.integer(3),
          .max_guests = row.integer(4),
          .beds_per_room = row.integer(5),
          .extra_fee = row.text(6),
          .times = {.checkin = row.optional_text(7), .checkout = row.optional_text(8)},
          .note = row.text(9)};
}

Room read_room(const Row& row) {
  return {.id = row.integer(0),
          .type_id = row.integer(1),
          .name = row.text(2),
          .floor = row.text(3),
          .sellable = row.flag(4),
          .gender = row.choice(5, RoomGender::Mixed),
          .stored_gender = row.text(5),
          .note = row.text(6),
          .beds = {}};
}

Bed read_bed(const Row& row) {
  return {.id = row.integer(0), .label = row.text(1)};
}

Result<RoomType> room_type_or(Db& db, RoomTypeId id, Failure missing) {
  TRY_ASSIGN(const auto row, db_first_row(db, SELECT_TYPES + " WHERE id = ?", {id}));
  if (!row) return missing;
  return read_room_type(*row);
}

}  // namespace

Result<std::vector<TypeWithRooms>> list_types_with_rooms(Db& db) {
  // The query sorts the beds of all rooms together, and appending keeps that order within each
  // room's vector.
  std::unordered_map<RoomId, std::vector<Bed>> beds_of;
  TRY(db_for_each(db, "SELECT id, label, room_id FROM beds ORDER BY sort, id", {},
                  [&](const Row& row) { beds_of[row.integer(2)].push_back(read_bed(row)); }));

  std::unordered_map<RoomTypeId, std::vector<Room>> rooms_of;
  TRY(db_for_each(db, SELECT_ROOMS, {}, [&](const Row& row) { rooms_of[row.integer(1)].push_back(read_room(row)); }));

  return db_query(db, SELECT_TYPES + " ORDER BY id", {}, [&](const Row& row) {
    // Each type id comes up once, so its rooms can be moved out. For a type without rooms, `[]`
    // makes an empty vector, and the type is still listed.
    TypeWithRooms entry{.type = read_room_type(row), .rooms = std::move(rooms_of[row.integer(0)])};
    std::ranges::sort(entry.rooms, natural_less, &Room::name);
    // Bed rows under a type that is not a dorm are left out here, whereas `find_room` returns
    // whatever beds the room has.
    if (entry.type.kind == RoomKind::Dorm) {
      for (Room& room : entry.rooms) room.beds = std::move(beds_of[room.id]);
    }
    return entry;
  });
}

Result<Room> find_room(Db& db, RoomId id) {
  TRY_ASSIGN(const auto row, db_first_row(db, SELECT_ROOMS + " WHERE id = ?", {id}));
  if (!row) return not_found();

  Room room = read_room(*row);
  TRY_ASSIGN(room.beds, list_beds(db, id));
  return room;
}

Result<RoomType> find_room_type(Db& db, RoomTypeId id) {
  return room_type_or(db, id, not_found());
}

Result<RoomType> require_room_type(Db& db, RoomTypeId id, std::string_view field) {
  return room_type_or(db, id, invalid_field(field));
}

Result<std::vector<Bed>> list_beds(Db& db, RoomId id) {
  // The id settles the order of beds with an equal `sort`, as in the query for the whole property.
  return db_query(db, "SELECT id, label FROM beds WHERE room_id = ? ORDER BY sort, id", {id}, read_bed);
}

Result<std::int64_t> count_rooms(Db& db) {
  return db_integer(db, "SELECT COUNT(*) FROM rooms");
}

}  // namespace vendalune
