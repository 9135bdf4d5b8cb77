// Reads room types, rooms and beds. Nothing is cached.
#pragma once

#include "rooms/records.h"

namespace vendalune {

struct TypeWithRooms {
  RoomType type;
  /// In the natural order of their names.
  std::vector<Room> rooms;
};

/// The whole property in display order, types by id. Costs three queries, however large it is.
Result<std::vector<TypeWithRooms>> list_types_with_rooms(Db& db);

/// An id that names none is 404 "not_found".
Result<Room> find_room(Db& db, RoomId id);
Result<RoomType> find_room_type(Db& db, RoomTypeId id);

/// For an id that comes in a body or a query: one that names no type is refused as that field.
Result<RoomType> require_room_type(Db& db, RoomTypeId id, std::string_view field);

Result<std::vector<Bed>> list_beds(Db& db, RoomId id);

Result<std::int64_t> count_rooms(Db& db);

}  // namespace vendalune
