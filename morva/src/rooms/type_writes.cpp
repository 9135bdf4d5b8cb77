/*
 * Creates, changes and deletes room types, and writes an audit entry for each change made. A body
 * is first parsed into a complete type, then checked against the hostel mode, the rooms in the
 * database and the names in use, and written last. The checks and the writes belong together in
 * the caller's transaction, since a check made outside it could be out of date by the time of the
 * write.
 */
#include "rooms/type_writes.h"

#include "base/fields.h"
#include "db/unique_names.h"
#include "rooms/payloads.h"
#include "rooms/store.h"
#include "settings/amounts.h"
#include "settings/audit.h"

namespace vendalune {
namespace {

constexpr std::int64_t MAX_ROOM_TYPES = 50;

Result<void> require_kind_offered(const Settings& settings, RoomKind kind) {
  if (kind == RoomKind::Dorm && !hostel_mode_on(settings)) return bad_request("hostel_mode_off");
  return {};
}

// The caller picks the status because the same obstacle is a bad request when the kind is to
// change and a conflict when the type is to be deleted.
Result<void> require_no_rooms(Db& db, RoomTypeId id, HttpStatus refusal) {
  TRY_ASSIGN(const bool has_rooms, db_exists(db, "SELECT 1 FROM rooms WHERE type_id = ?", {id}));
  if (has_rooms) return refuse(refusal, "has_rooms");
  return {};
}

}  // namespace

Result<RoomTypeId> create_room_type(Db& db, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const Settings settings, load_settings(db));
  TRY_ASSIGN(const RoomType type, parse_room_type(body, std::nullopt, money_decimals(settings)));
  TRY(require_kind_offered(settings, type.kind));
  TRY(require_free_names(db, "room_types", {type.name}));
  TRY_ASSIGN(const std::int64_t count, db_integer(db, "SELECT COUNT(*) FROM room_types"));
  // The count is taken before the insert: with 49 types one more is accepted, with 50 it is
  // refused.
  if (count >= MAX_ROOM_TYPES) return bad_request("limit");

  TRY_ASSIGN(const RoomTypeId id,
             db_insert(db,
                       "INSERT INTO room_types(name,kind,base_guests,max_guests,beds_per_room,extra_fee,checkin_time,"
                       "checkout_time,note,created_at,updated_at) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                       {type.name, type.kind, type.base_guests, type.max_guests, type.beds_per_room, type.extra_fee,
                        type.times.checkin, type.times.checkout, type.note, actor.now, actor.now}));
  TRY(audit_log(db, actor.now, actor.id, "room_type.create", {{"id", id}, {"name", type.name}}));
  return id;
}

Result<RoomType> update_room_type(Db& db, RoomTypeId id, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const RoomType stored, find_room_type(db, id));
  TRY_ASSIGN(const Settings settings, load_settings(db));
  // The stored type is handed to the parser along with the body, whereas a new type has nothing to
  // hand over.
  TRY_ASSIGN(RoomType type, parse_room_type(body, stored, money_decimals(settings)));
  // A dorm type that stays one can be edited even while hostel mode is off.
  if (type.kind != stored.kind) {
    // Rooms are checked first, so turning a type with rooms into a dorm while hostel mode is off
    // reports "has_rooms" and not "hostel_mode_off".
    TRY(require_no_rooms(db, id, HttpStatus::BadRequest));
    TRY(require_kind_offered(settings, type.kind));
  }
  // The type's own id is passed along so that keeping its name does not count as a clash with
  // itself.
  TRY(require_free_names(db, "room_types", {type.name}, id));

  const JsonArray keys = changed_keys(body, room_type_json(stored), room_type_json(type));
  // A save that changes nothing leaves `updated_at` alone and adds no audit entry.
  if (keys.empty()) return type;
  TRY(db_execute(db,
                 "UPDATE room_types SET name=?, kind=?, base_guests=?, max_guests=?, beds_per_room=?, extra_fee=?, "
                 "checkin_time=?, checkout_time=?, note=?, updated_at=? WHERE id=?",
                 {type.name, type.kind, type.base_guests, type.max_guests, type.beds_per_room, type.extra_fee,
                  type.times.checkin, type.times.checkout, type.note, actor.now, id}));
  TRY(audit_log(db, actor.now, actor.id, "room_type.update", {{"id", id}, {"keys", keys}}));
  return type;
}

Result<void> delete_room_type(Db& db, RoomTypeId id, const Actor& actor) {
  // Read before the delete for two reasons: an unknown id ends here as not found, and the audit
  // entry needs the name once the row is gone.
  TRY_ASSIGN(const RoomType type, find_room_type(db, id));
  TRY(require_no_rooms(db, id, HttpStatus::Conflict));
  TRY(db_execute(db, "DELETE FROM room_types WHERE id = ?", {id}));
  return audit_log(db, actor.now, actor.id, "room_type.delete", {{"id", id}, {"name", type.name}});
}

}  // namespace vendalune
