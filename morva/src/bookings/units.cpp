/*
 * Flattens room types, their rooms and the beds of dorms into one list of bookable units, in the
 * order in which the types and rooms were read. Each unit has its own copy of what its room and
 * type say, so it does not follow later changes to them.
 */
#include "bookings/units.h"

#include <fmt/core.h>

#include "rooms/store.h"

namespace vendalune {
namespace {

// `bed` is null for a whole room. It is read only during the call, so a pointer to the caller's
// loop variable is enough.
CatalogueUnit make_catalogue_unit(const RoomType& type, const Room& room, const Bed* bed) {
  return {.room_id = room.id,
          .bed_id = bed ? std::optional(bed->id) : std::nullopt,
          .room = room.name,
          .bed = bed ? std::optional(bed->label) : std::nullopt,
          .type_id = type.id,
          .type = type.name,
          .kind = type.kind,
          .sellable = room.sellable,
          .gender = room.gender,
          .base_guests = type.base_guests,
          .max_guests = type.max_guests,
          .times = type.times};
}

}  // namespace

std::string CatalogueUnit::label() const {
  return bed ? fmt::format("{} · {}", room, *bed) : room;
}

Result<UnitCatalogue> unit_catalogue(Db& db) {
  TRY_ASSIGN(const auto types, list_types_with_rooms(db));
  UnitCatalogue units;
  for (const auto& [type, rooms] : types) {
    for (const Room& room : rooms) {
      // A dorm has no unit of its own: with 6 beds it gives 6 units, and without beds none.
      // Another kind of room gives one unit, whatever beds it lists.
      if (type.kind == RoomKind::Dorm) {
        for (const Bed& bed : room.beds) units.push_back(make_catalogue_unit(type, room, &bed));
      } else {
        units.push_back(make_catalogue_unit(type, room, nullptr));
      }
    }
  }
  return units;
}

JsonObject unit_json(const CatalogueUnit& unit) {
  return {{"unit", unit.key()},
          {"room_id", unit.room_id},
          {"bed_id", json_or_null(unit.bed_id)},
          {"room", unit.room},
          {"bed", json_or_null(unit.bed)},
          {"type_id", unit.type_id},
          {"type", unit.type},
          {"kind", name_of(unit.kind)},
          {"sellable", unit.sellable},
          {"gender", name_of(unit.gender)}};
}

}  // namespace vendalune
