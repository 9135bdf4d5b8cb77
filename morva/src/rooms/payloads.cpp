/*
 * Checks request bodies field by field and writes the accepted values into room types and rooms.
 * The small readers each handle one key and are shared by the functions that create and change.
 * parse_room_type starts from the stored type or the defaults, lays the body over it, and judges
 * the fields that depend on each other only afterwards. Nothing here touches the database.
 */
#include "rooms/payloads.h"

#include <cmath>

#include "base/fields.h"
#include "base/text.h"
#include "settings/amounts.h"

namespace vendalune {
namespace {

// Far below the limit of 64 bits, so fee_text can round any accepted fee to a whole number without
// overflow.
constexpr double MAX_EXTRA_FEE = 1e12;

const auto GUEST_COUNT_RULE = integer_between(1, MAX_GUESTS_PER_ROOM);
const auto BED_COUNT_RULE = integer_between(1, MAX_BEDS_PER_ROOM);

/// The shortest digits that read back as `fee`, never with an exponent; a sliver off a whole number is that number.
std::string fee_text(double fee) {
  // A fee of 14999.9999999999 becomes "15000", and 12.5 goes on to plain_decimal.
  if (std::abs(fee - std::round(fee)) <= 1e-9) return std::to_string(std::llround(fee));
  return plain_decimal(fee);
}

Result<void> read_extra_fee(const JsonObject& body, std::string& fee, int decimals) {
  return read_field(body, "extra_fee", fee, [decimals](const Json& value) {
    const auto amount = as_amount(value, decimals, MAX_EXTRA_FEE);
    return amount ? std::optional(fee_text(*amount)) : std::nullopt;
  });
}

/// Null and the empty text both choose the property's time.
Result<void> read_time_field(const JsonObject& body, std::string_view key, std::optional<std::string>& time) {
  const Json* value = body.if_contains(key);
  // A missing key leaves the time as it was, unlike null, which clears it below.
  if (!value) return {};
  const auto text = value->is_null() ? "" : read_text_field(*value, 0, 5);
  if (!text || !(text->empty() || valid_hhmm(*text))) return invalid_field(key);
  time = text->empty() ? std::nullopt : text;
  return {};
}

Result<void> read_note(const JsonObject& body, std::string& note) {
  return read_field(body, "note", note, text_between(0, 200));
}

Result<void> read_floor(const JsonObject& body, Room& room) {
  return read_field(body, "floor", room.floor, text_between(0, 20));
}

Result<void> read_gender(const JsonObject& body, Room& room) {
  return read_field(body, "gender", room.gender, as_enum<RoomGender>);
}

Result<void> read_sellable(const JsonObject& body, Room& room) {
  return read_field(body, "sellable", room.sellable, as_boolean);
}

/// Resets what has no meaning for the type's kind, whatever the body gave.
RoomType normalized(RoomType type) {
  // A dorm is sold bed by bed, so one guest goes with each bed and an extra fee can never arise. A
  // room of the other kind has no beds to count.
  if (type.kind == RoomKind::Dorm) {
    type.base_guests = type.max_guests = 1;
    type.extra_fee = '0';
  } else {
    type.beds_per_room = 1;
  }
  return type;
}

}  // namespace

Result<RoomType> parse_room_type(const JsonObject& body, const std::optional<RoomType>& stored, int decimals) {
  TRY(require_known_keys(body, {"name", "kind", "base_guests", "max_guests", "beds_per_room", "extra_fee",
                                "checkin_time", "checkout_time", "note"}));
  if (!stored && !body.contains("name")) return invalid_field("name");

  RoomType type = stored.value_or(RoomType());
  TRY(read_field(body, "name", type.name, text_between(1, 60)));
  TRY(read_field(body, "kind", type.kind, as_enum<RoomKind>));
  TRY(read_field(body, "base_guests", type.base_guests, GUEST_COUNT_RULE));
  // Must stand between the two reads. A new type with 3 base guests and no "max_guests" gets 3;
  // the default of 1 would fail the check below.
  if (!stored) type.max_guests = type.base_guests;
  TRY(read_field(body, "max_guests", type.max_guests, GUEST_COUNT_RULE));
  TRY(read_field(body, "beds_per_room", type.beds_per_room, BED_COUNT_RULE));
  TRY(read_extra_fee(body, type.extra_fee, decimals));
  TRY(read_time_field(body, "checkin_time", type.times.checkin));
  TRY(read_time_field(body, "checkout_time", type.times.checkout));
  TRY(read_note(body, type.note));

  // Judged on the merged type, so a body with only one of the two is held against the stored
  // other. With a stored maximum of 2, a body that gives only 4 base guests is refused for
  // "base_guests"; if it also gives a maximum of 3, the blame falls on "max_guests". Dorms are
  // exempt, as normalized sets both to 1.
  if (type.kind == RoomKind::Room && type.max_guests < type.base_guests) {
    return invalid_field(body.contains("base_guests") && !body.contains("max_guests") ? "base_guests" : "max_guests");
  }
  return normalized(std::move(type));
}

// Leaves the name and the beds unset, since these differ from room to room; create_rooms supplies
// them.
Result<Room> parse_new_room(const JsonObject& body, RoomTypeId type_id) {
  Room room;
  room.type_id = type_id;
  TRY(read_floor(body, room));
  TRY(read_gender(body, room));
  TRY(read_sellable(body, room));
  return room;
}

// Fields ahead of a failing one have already been changed in the room, so pass a copy that can be
// thrown away on failure.
Result<void> read_room_details(const JsonObject& body, Room& room) {
  TRY(read_floor(body, room));
  TRY(read_sellable(body, room));
  TRY(read_gender(body, room));
  return read_note(body, room.note);
}

Result<std::size_t> read_bed_count(const JsonObject& body, const Room& room, RoomKind kind) {
  if (!body.contains("beds")) return room.beds.size();
  // Any "beds" key is refused for a room sold whole, even one with null. For a dorm the rule gives
  // 1 to 40, so the conversion below cannot lose anything and a dorm cannot be emptied this way.
  if (kind != RoomKind::Dorm) return invalid_field("beds");
  TRY_ASSIGN(const std::int64_t count, require_field(body, "beds", BED_COUNT_RULE));
  return static_cast<std::size_t>(count);
}

}  // namespace vendalune
