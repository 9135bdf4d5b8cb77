// A unit is what can be booked: a whole room, or one bed of a dorm.
#pragma once

#include "rooms/records.h"

namespace vendalune {

/// A unit with what its room and its room type say about it.
struct CatalogueUnit {
  UnitKey key() const { return unit_key(room_id, bed_id); }
  bool is_bed() const { return bed_id.has_value(); }
  /// "101", or "Dorm A · 3" for a bed.
  std::string label() const;

  RoomId room_id = 0;
  std::optional<BedId> bed_id;
  /// The room's name.
  std::string room;
  /// The bed's label.
  std::optional<std::string> bed;
  RoomTypeId type_id = 0;
  /// The room type's name.
  std::string type;
  RoomKind kind = RoomKind::Room;
  bool sellable = false;
  RoomGender gender = RoomGender::Mixed;
  std::int64_t base_guests = 0;
  std::int64_t max_guests = 0;
  OwnTimes times;
};

using UnitCatalogue = std::vector<CatalogueUnit>;

/// Every unit in display order, also those that cannot be sold at present.
Result<UnitCatalogue> unit_catalogue(Db& db);

JsonObject unit_json(const CatalogueUnit& unit);

}  // namespace vendalune
