// What an owner does to the room types. The writes run inside the caller's transaction.
#pragma once

#include "base/actor.h"
#include "rooms/records.h"

namespace vendalune {

Result<RoomTypeId> create_room_type(Db& db, const JsonObject& body, const Actor& actor);

/// Changes nothing in the type's rooms or their bookings, and so refuses to change the kind of a type that has rooms.
Result<RoomType> update_room_type(Db& db, RoomTypeId id, const JsonObject& body, const Actor& actor);

/// Only a type without rooms can go.
Result<void> delete_room_type(Db& db, RoomTypeId id, const Actor& actor);

}  // namespace vendalune
