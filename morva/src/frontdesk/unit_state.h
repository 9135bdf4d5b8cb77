// The `unit_state` table: what housekeeping knows about each unit. A unit without a row has the defaults.
#pragma once

#include <unordered_map>

#include "base/actor.h"
#include "bookings/units.h"

namespace vendalune {

enum class Cleanliness { Clean, Dirty };
constexpr auto enum_names(Cleanliness) {
  return std::array{"clean", "dirty"};
}

struct UnitState {
  Cleanliness state = Cleanliness::Clean;
  std::string note;
  bool repair = false;
};

struct UnitStates {
  UnitState of(const UnitKey& unit) const;

  std::unordered_map<UnitKey, UnitState> stored;
};

Result<UnitStates> load_unit_states(Db& db);

/// Lays "state", "note" and "repair" of the body over `before`, stores that, and audits what has changed. Call it
/// inside the transaction that has read `before`.
Result<UnitState> change_unit_state(Db& db, const UnitKey& unit, const UnitState& before, const JsonObject& body,
                                    const Actor& actor);

/// Keeps the note and the repair flag.
Result<void> mark_unit_dirty(Db& db, const UnitKey& unit, const Actor& actor);

}  // namespace vendalune
