/*
 * Builds the day's cleaning list by joining three sources per unit: flags from live bookings, the
 * stored condition, and the unit catalogue. `load_day_flags` gathers the flags by unit key,
 * `cleaning_board` makes one row for each catalogue unit and sorts them. `update_unit_state` looks
 * its unit up on such a board, so it answers with the same data.
 */
#include "frontdesk/cleaning_board.h"

#include <algorithm>

#include "bookings/store.h"
#include "frontdesk/unit_order.h"

namespace vendalune {
namespace {

using FlagsByUnit = std::unordered_map<UnitKey, UnitDayFlags>;

// Flags are only ever switched on, so several bookings add up: a unit left this morning and booked
// again for tonight has both `departed_today` and `arrives_today`.
void add_line(UnitDayFlags& flags, const BookingLine& line, std::string_view date) {
  const StayState stay = line.stay();
  flags.arrives_today |= line.arrive == date && stay == StayState::Upcoming;
  flags.departs_today |= line.depart == date && stay == StayState::InHouse;
  flags.departed_today |= line.depart == date && stay == StayState::Departed;
  flags.occupied |= stay == StayState::InHouse;
}

Result<FlagsByUnit> load_day_flags(Db& db, std::string_view date, UnixTime now) {
  TRY_ASSIGN(const auto bookings,
             live_bookings_with_line(db, "l.depart >= ? AND l.arrive <= ?", {date, date}, stored_day(date), now));
  FlagsByUnit flags;
  for (const Booking& booking : bookings) {
    for (const BookingLine& line : booking.lines) {
      // The query selects bookings, so each line's dates are tested again here. The departure day
      // counts as part of the stay. Dates are compared as text, which needs a format that sorts in
      // the order of days.
      if (line.arrive <= date && date <= line.depart) add_line(flags[line.unit.key()], line, date);
    }
  }
  return flags;
}

bool comes_before(const CleaningRow& a, const CleaningRow& b) {
  if (a.priority() != b.priority()) return a.priority() < b.priority();
  return std::is_lt(compare_unit_names(a.unit, b.unit));
}

}  // namespace

int CleaningRow::priority() const {
  // The first match wins: a dirty unit with both a departure and an arrival today gets 1, not 2.
  if (condition.state == Cleanliness::Dirty) {
    if (day.arrives_today) return 1;
    return day.departed_today ? 2 : 3;
  }
  if (day.departs_today) return 4;
  return day.occupied ? 5 : 6;
}

Result<std::vector<CleaningRow>> cleaning_board(Db& db, std::string_view date, UnixTime now) {
  TRY_ASSIGN(FlagsByUnit flags, load_day_flags(db, date, now));
  TRY_ASSIGN(const UnitStates states, load_unit_states(db));
  TRY_ASSIGN(UnitCatalogue units, unit_catalogue(db));

  std::vector<CleaningRow> rows;
  for (CatalogueUnit& unit : units) {
    // Taken before the unit is moved into its row. A unit without bookings gets flags that are all
    // false from `flags[key]`.
    const UnitKey key = unit.key();
    rows.push_back({.unit = std::move(unit), .condition = states.of(key), .day = flags[key]});
  }
  std::ranges::stable_sort(rows, comes_before);
  return rows;
}

Result<CleaningRow> update_unit_state(Db& db, const UnitKey& unit, const JsonObject& body, std::string_view date,
                                      const Actor& actor) {
  TRY_ASSIGN(auto board, cleaning_board(db, date, actor.now));
  const auto row = std::ranges::find(board, unit, [](const CleaningRow& candidate) { return candidate.unit.key(); });
  if (row == board.end()) return not_found();
  // Priority is computed on demand from the condition, so the returned row already reflects the
  // change.
  TRY_ASSIGN(row->condition, change_unit_state(db, unit, row->condition, body, actor));
  return std::move(*row);
}

JsonObject cleaning_row_json(const CleaningRow& row) {
  return {{"unit", row.unit.key()},
          {"room", row.unit.room},
          {"bed", json_or_null(row.unit.bed)},
          {"type", row.unit.type},
          {"state", name_of(row.condition.state)},
          {"note", row.condition.note},
          {"repair", row.condition.repair},
          {"occupied", row.day.occupied},
          {"departs_today", row.day.departs_today},
          {"departed_today", row.day.departed_today},
          {"arrives_today", row.day.arrives_today},
          {"priority", row.priority()}};
}

}  // namespace vendalune
