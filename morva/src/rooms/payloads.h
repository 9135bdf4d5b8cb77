// Checks the bodies that describe room types and rooms. A key that a body leaves out keeps its value; the first field
// that fails is the one refused.
#pragma once

#include "rooms/records.h"

namespace vendalune {

/// `stored` is the type that is being changed, or nothing for a new one. `decimals` limits the extra fee's.
Result<RoomType> parse_room_type(const JsonObject& body, const std::optional<RoomType>& stored, int decimals);

/// What all rooms of one request share: "floor", "gender" and "sellable".
Result<Room> parse_new_room(const JsonObject& body, RoomTypeId type_id);

/// Applies "floor", "sellable", "gender" and "note".
Result<void> read_room_details(const JsonObject& body, Room& room);

/// How many beds the room shall have. Only a dorm may be given "beds".
Result<std::size_t> read_bed_count(const JsonObject& body, const Room& room, RoomKind kind);

}  // namespace vendalune
