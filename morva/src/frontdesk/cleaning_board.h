// Housekeeping's view of one day: every unit, the most urgent first. It tells nothing about the guests.
#pragma once

#include "frontdesk/unit_state.h"

namespace vendalune {

/// What the live bookings do in a unit on the day.
struct UnitDayFlags {
  /// And is not checked in yet.
  bool arrives_today = false;
  /// And is still in the house.
  bool departs_today = false;
  bool departed_today = false;
  bool occupied = false;
};

struct CleaningRow {
  /// From 1, for a dirty unit that a guest is waiting for, to 6, for a clean and empty one.
  int priority() const;

  CatalogueUnit unit;
  UnitState condition;
  UnitDayFlags day;
};

/// Also the units that cannot be sold at present. By priority, then in the natural order of rooms and beds.
Result<std::vector<CleaningRow>> cleaning_board(Db& db, std::string_view date, UnixTime now);

/// Changes a unit's state as `change_unit_state` does, and gives its row on the board of `date`. Or 404. Runs inside
/// the caller's transaction.
Result<CleaningRow> update_unit_state(Db& db, const UnitKey& unit, const JsonObject& body, std::string_view date,
                                      const Actor& actor);

JsonObject cleaning_row_json(const CleaningRow& row);

}  // namespace vendalune
