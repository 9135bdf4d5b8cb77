/*
 * Turns rooms, beds and room types into the JSON of replies, and builds the keys that name a
 * sellable unit. The JSON shows the interpreted kind and gender, not the raw stored columns.
 */
#include "rooms/records.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

#include "base/text.h"

namespace vendalune {
namespace {

JsonArray beds_json(const std::vector<Bed>& beds) {
  return json_array(beds, [](const Bed& bed) { return JsonObject{{"id", bed.id}, {"label", bed.label}}; });
}

}  // namespace

UnitKey unit_key(RoomId room_id, std::optional<BedId> bed_id) {
  // The prefix keeps room 7 and bed 7 apart. A bed id takes precedence, and the room's id is then
  // ignored.
  return bed_id ? fmt::format("b{}", *bed_id) : fmt::format("r{}", room_id);
}

JsonObject room_json(const Room& room) {
  return {{"id", room.id},       {"type_id", room.type_id},     {"name", room.name},
          {"floor", room.floor}, {"sellable", room.sellable},   {"gender", name_of(room.gender)},
          {"note", room.note},   {"beds", beds_json(room.beds)}};
}

JsonObject room_type_json(const RoomType& type) {
  return {{"id", type.id},
          {"name", type.name},
          {"kind", name_of(type.kind)},
          {"base_guests", type.base_guests},
          {"max_guests", type.max_guests},
          {"beds_per_room", type.beds_per_room},
          {"extra_fee", text_to_json_number(type.extra_fee)},
          {"checkin_time", json_or_null(type.times.checkin)},
          {"checkout_time", json_or_null(type.times.checkout)},
          {"note", type.note}};
}

Json text_to_json_number(std::string_view text) {
  // "15000" stays an integer here, while "12.5" fails and is read as a double below.
  if (const auto whole = parse_i64(text)) return *whole;

  double number = 0;
  const char* end = text.data() + text.size();
  const auto read = std::from_chars(text.data(), end, number);
  // "12abc" reads as 12 but stops before the end, so it gives 0. from_chars also accepts "inf" and
  // "nan", which JSON numbers cannot express.
  return read.ec == std::errc() && read.ptr == end && std::isfinite(number) ? Json(number) : Json(0);
}

}  // namespace vendalune
