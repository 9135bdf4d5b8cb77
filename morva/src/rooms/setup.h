// The whole room setup at one moment, for the rooms page and its API.
#pragma once

#include "rooms/store.h"

namespace vendalune {

struct RoomCounts {
  std::size_t rooms = 0;
  std::size_t beds = 0;
  /// Whole rooms on sale, and in hostel mode the beds of the dorms on sale.
  std::size_t sellable_units = 0;
};

struct RoomsSetupData {
  Settings settings;
  std::vector<TypeWithRooms> types;
  RoomCounts counts;
};

Result<RoomsSetupData> rooms_setup_data(Db& db);

JsonObject rooms_setup_json(const RoomsSetupData& setup);

}  // namespace vendalune
