/*
 * Loads the settings and the room types with their rooms, derives the counts from both, and turns
 * the result into JSON. The counts come from the list just loaded and not from queries of their
 * own, so totals and list agree within a reply. The JSON step needs no database.
 */
#include "rooms/setup.h"

namespace vendalune {
namespace {

RoomCounts count_units(const std::vector<TypeWithRooms>& types, bool hostel_mode) {
  RoomCounts counts;
  for (const auto& [type, rooms] : types) {
    for (const Room& room : rooms) {
      ++counts.rooms;
      counts.beds += room.beds.size();
      if (room.sellable && type.kind == RoomKind::Room) ++counts.sellable_units;
      // No check of the kind is needed here, because the store fills in beds for dorms alone. With
      // one private room and one dorm of 6 beds, both on sale, hostel mode gives 1 + 6 = 7 units
      // and its absence gives 1, while `beds` is 6 either way.
      if (room.sellable && hostel_mode) counts.sellable_units += room.beds.size();
    }
  }
  return counts;
}

// The listing shows the kind and gender columns as they are, so that an odd row can be seen for what it is.
JsonObject listed_room_json(const Room& room) {
  JsonObject json = room_json(room);
  json["gender"] = room.stored_gender;
  return json;
}

JsonObject type_with_rooms_json(const TypeWithRooms& entry) {
  JsonObject json = room_type_json(entry.type);
  json["kind"] = entry.type.stored_kind;
  json["rooms"] = json_array(entry.rooms, listed_room_json);
  return json;
}

}  // namespace

Result<RoomsSetupData> rooms_setup_data(Db& db) {
  RoomsSetupData setup;
  TRY_ASSIGN(setup.settings, load_settings(db));
  TRY_ASSIGN(setup.types, list_types_with_rooms(db));
  setup.counts = count_units(setup.types, hostel_mode_on(setup.settings));
  return setup;
}

JsonObject rooms_setup_json(const RoomsSetupData& setup) {
  // These names bind by position, so they must follow the field order of RoomsSetupData.
  const auto& [settings, types, counts] = setup;
  return {{"hostel_mode", hostel_mode_on(settings)},
          {"checkin_time", settings.text("checkin_time")},
          {"checkout_time", settings.text("checkout_time")},
          {"types", json_array(types, type_with_rooms_json)},
          {"count", JsonObject{{"types", types.size()},
                               {"rooms", counts.rooms},
                               {"beds", counts.beds},
                               {"sellable_units", counts.sellable_units}}}};
}

}  // namespace vendalune
