#include "bookings/line_window.h"

#include <fmt/core.h>

#include <map>
#include <mutex>

namespace vendalune {
namespace {

/// Whether every line has a date of its own as arrival, at most MAX_NIGHTS before its departure, and a room that
/// exists: a line without one would not be reached through the rooms.
Result<bool> keeps_the_rule(Db& db) {
  TRY_ASSIGN(const bool broken, db_exists(db, fmt::format(R"(
      SELECT 1 FROM booking_lines l
      WHERE NOT coalesce(l.arrive = date(l.arrive) AND l.depart <= date(l.arrive, '+{} days'), 0)
         OR NOT EXISTS (SELECT 1 FROM rooms r WHERE r.id = l.room_id))",
                                                          MAX_NIGHTS)));
  return !broken;
}

/// Once for each file; the lines of a file in memory are checked every time.
Result<bool> file_keeps_the_rule(Db& db) {
  static std::mutex mutex;
  static std::map<std::string, bool, std::less<>> known;

  TRY_ASSIGN(const auto row, db_first_row(db, "SELECT file FROM pragma_database_list WHERE name = 'main'"));
  const std::string file = row ? row->text(0) : "";
  if (!file.empty()) {
    const std::scoped_lock lock(mutex);
    if (const auto found = known.find(file); found != known.end()) return found->second;
  }
  TRY_ASSIGN(const bool kept, keeps_the_rule(db));
  if (!file.empty()) {
    const std::scoped_lock lock(mutex);
    known.emplace(file, kept);
  }
  return kept;
}

}  // namespace

Result<std::string> earliest_arrival_departing_from(Db& db, DayNumber day) {
  TRY_ASSIGN(const bool kept, file_keeps_the_rule(db));
  return kept ? day_to_date(day - MAX_NIGHTS) : "";
}

Result<std::string> lines_departing_from(Db& db, DayNumber day) {
  TRY_ASSIGN(const std::string earliest, earliest_arrival_departing_from(db, day));
  if (earliest.empty()) return "1";
  // The date is ours, made of digits and dashes only.
  return fmt::format("l.room_id IN (SELECT id FROM rooms) AND l.arrive >= '{}'", earliest);
}

}  // namespace vendalune
