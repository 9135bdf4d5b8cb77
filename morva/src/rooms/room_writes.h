// What an owner does to the rooms and their beds. The writes run inside the caller's transaction.
//
// A room or a bed that any booking names stays, even if that booking was cancelled, so that history keeps its meaning.
#pragma once

#include "base/actor.h"
#include "rooms/records.h"

namespace vendalune {

/// One room for each of the body's "names", with the beds that its type prescribes. Gives the ids in that order.
Result<std::vector<RoomId>> create_rooms(Db& db, const JsonObject& body, const Actor& actor);

/// A room moves only between types of one kind. A dorm gains and loses beds at the end of its row.
Result<Room> update_room(Db& db, RoomId id, const JsonObject& body, const Actor& actor);

Result<void> delete_room(Db& db, RoomId id, const Actor& actor);

}  // namespace vendalune
