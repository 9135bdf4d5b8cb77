/*
 * Creates, changes and deletes rooms together with their beds, and records each change in the
 * audit log. The public functions check the body before they write, then keep the tables for
 * rooms, beds and unit state in step. They open no transaction themselves, so a failure between
 * two writes is undone only by a transaction around the call.
 */
#include "rooms/room_writes.h"

#include <span>
#include <utility>

#include "base/fields.h"
#include "db/unique_names.h"
#include "rooms/names.h"
#include "rooms/payloads.h"
#include "rooms/store.h"
#include "settings/audit.h"

namespace vendalune {
namespace {

// Counts all rooms in the table, whether sellable or not.
constexpr std::int64_t MAX_ROOMS = 500;

Result<RoomType> require_named_type(Db& db, const JsonObject& body) {
  TRY_ASSIGN(const RoomTypeId id, require_field(body, "type_id", as_integer));
  return require_room_type(db, id, "type_id");
}

/// A bed's label is its number in the room.
Result<void> add_beds(Db& db, RoomId id, std::int64_t count) {
  // Numbering goes on from the highest one: a room whose last bed is 4 gets 5 and 6 when two are
  // added. A gap lower down is not filled.
  TRY_ASSIGN(const std::int64_t last, db_integer(db, "SELECT MAX(sort) FROM beds WHERE room_id = ?", {id}));
  for (std::int64_t sort = last + 1; sort <= last + count; ++sort) {
    TRY(db_execute(db, "INSERT INTO beds(room_id,label,sort) VALUES(?,?,?)", {id, std::to_string(sort), sort}));
  }
  return {};
}

/// SQLite gives a deleted unit's id to the next new one, which must not start out dirty or under repair.
Result<void> forget_unit_state(Db& db, const UnitKey& unit) {
  TRY(db_execute(db, "DELETE FROM unit_state WHERE unit = ?", {unit}));
  return {};
}

Result<void> remove_beds(Db& db, const Room& room, std::size_t kept) {
  // Beds go from the end of the room's order. `kept` must not exceed the number of beds, or
  // subspan is undefined; set_bed_count tests this and delete_room passes 0.
  for (const Bed& bed : std::span(room.beds).subspan(kept)) {
    TRY_ASSIGN(const bool booked, db_exists(db, "SELECT 1 FROM booking_lines WHERE bed_id = ?", {bed.id}));
    // Beds earlier in the loop may already be deleted when a booked one stops it.
    if (booked) return refuse(HttpStatus::Conflict, "has_bookings", {{"field", "beds"}});
    TRY(forget_unit_state(db, unit_key(room.id, bed.id)));
    TRY(db_execute(db, "DELETE FROM beds WHERE id = ?", {bed.id}));
  }
  return {};
}

Result<void> set_bed_count(Db& db, const Room& room, std::size_t count) {
  // An equal count also comes here and removes nothing, which covers rooms without beds.
  if (count <= room.beds.size()) return remove_beds(db, room, count);
  return add_beds(db, room.id, static_cast<std::int64_t>(count - room.beds.size()));
}

// Works on its own copy of the room, so that update_room can still compare the result with the
// state before.
Result<Room> apply_changes(Db& db, Room room, RoomKind kind, const JsonObject& body) {
  TRY(require_known_keys(body, {"name", "type_id", "floor", "sellable", "gender", "note", "beds"}));
  TRY(read_field(body, "name", room.name, text_between(1, MAX_ROOM_NAME_LENGTH)));
  if (body.contains("type_id")) {
    TRY_ASSIGN(const RoomType type, require_named_type(db, body));
    // A room may move only between types of one kind. Otherwise a dorm's beds would end up in a
    // room that is sold whole.
    if (type.kind != kind) return invalid_field("type_id");
    room.type_id = type.id;
  }
  TRY(read_room_details(body, room));
  return room;
}

}  // namespace

Result<std::vector<RoomId>> create_rooms(Db& db, const JsonObject& body, const Actor& actor) {
  TRY(require_known_keys(body, {"type_id", "names", "floor", "gender", "sellable"}));
  TRY_ASSIGN(const RoomType type, require_named_type(db, body));
  TRY_ASSIGN(const auto names, parse_name_list(member(body, "names")));
  TRY_ASSIGN(const Room room, parse_new_room(body, type.id));
  // parse_name_list has compared the new names with each other; this compares them with the rooms
  // already stored.
  TRY(require_free_names(db, "rooms", names));
  TRY_ASSIGN(const std::int64_t count, count_rooms(db));
  // With 495 rooms stored, 5 more names fit and 6 are refused. The whole request is turned down,
  // before the first insert.
  if (count + std::ssize(names) > MAX_ROOMS) return bad_request("limit");

  std::vector<RoomId> ids;
  for (const std::string& name : names) {
    TRY_ASSIGN(const RoomId id,
               db_insert(db,
                         "INSERT INTO rooms(type_id,name,floor,sellable,gender,note,created_at,updated_at) "
                         "VALUES(?,?,?,?,?,'',?,?)",
                         {room.type_id, name, room.floor, room.sellable, room.gender, actor.now, actor.now}));
    if (type.kind == RoomKind::Dorm) TRY(add_beds(db, id, type.beds_per_room));
    ids.push_back(id);
  }
  // One entry covers the whole request, with the number of rooms instead of their names.
  TRY(audit_log(db, actor.now, actor.id, "room.create", {{"type_id", type.id}, {"count", ids.size()}}));
  return ids;
}

Result<Room> update_room(Db& db, RoomId id, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const Room before, find_room(db, id));
  TRY_ASSIGN(const RoomType type, find_room_type(db, before.type_id));
  TRY_ASSIGN(Room after, apply_changes(db, before, type.kind, body));
  TRY_ASSIGN(const std::size_t bed_count, read_bed_count(body, before, type.kind));
  // The id exempts the room itself, which could otherwise not keep its name.
  TRY(require_free_names(db, "rooms", {after.name}, id));

  TRY(set_bed_count(db, before, bed_count));
  // The copy still holds the old beds. Without this reading, a body that changes only "beds" would
  // show no difference and would skip both the update and the log.
  TRY_ASSIGN(after.beds, list_beds(db, id));
  const JsonArray keys = changed_keys(body, room_json(before), room_json(after));
  // A body that repeats the current values leaves updated_at and the audit log alone.
  if (keys.empty()) return after;
  TRY(db_execute(db,
                 "UPDATE rooms SET type_id=?, name=?, floor=?, sellable=?, gender=?, note=?, updated_at=? WHERE id=?",
                 {after.type_id, after.name, after.floor, after.sellable, after.gender, after.note, actor.now, id}));
  TRY(audit_log(db, actor.now, actor.id, "room.update", {{"id", id}, {"keys", keys}}));
  return after;
}

Result<void> delete_room(Db& db, RoomId id, const Actor& actor) {
  TRY_ASSIGN(const Room room, find_room(db, id));
  TRY_ASSIGN(const bool booked, db_exists(db, "SELECT 1 FROM booking_lines WHERE room_id = ?", {id}));
  if (booked) return refuse(HttpStatus::Conflict, "has_bookings");

  // Each bed is checked for bookings of its own here, and its unit state goes with it. This needs
  // the bed list that find_room read before anything was deleted.
  TRY(remove_beds(db, room, 0));
  TRY(forget_unit_state(db, unit_key(id, std::nullopt)));
  TRY(db_execute(db, "DELETE FROM rooms WHERE id = ?", {id}));
  // The name is logged because the row that held it is gone.
  return audit_log(db, actor.now, actor.id, "room.delete", {{"id", id}, {"name", room.name}});
}

}  // namespace vendalune
