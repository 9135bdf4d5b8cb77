#include "bookings/line_window.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace vendalune {
namespace {

/// What is known of the lines of one file.
struct FileLines {
  /// Found by reading them all.
  std::optional<LongestLine> found;
  /// By this program since.
  DayNumber stored = 0;
};

/// Reads all the lines. A line counts only with real dates and a room that exists: one without a room would not be
/// reached through the rooms.
Result<LongestLine> find_longest_line(Db& db) {
  TRY_ASSIGN(const std::int64_t nights, db_integer(db, fmt::format(R"(
      SELECT MAX(CASE WHEN l.arrive = date(l.arrive) AND l.depart = date(l.depart)
                           AND EXISTS (SELECT 1 FROM rooms r WHERE r.id = l.room_id)
                      THEN MAX(0, CAST(julianday(l.depart) - julianday(l.arrive) AS INTEGER)) ELSE {} END)
      FROM booking_lines l)",
                                                                   MAX_NIGHTS + 1)));
  if (nights > MAX_NIGHTS) return std::nullopt;
  return nights;
}

class KnownFiles {
 public:
  Result<LongestLine> longest(Db& db) {
    TRY_ASSIGN(const std::string file, file_of(db));
    {
      const std::scoped_lock lock(mutex_);
      if (const auto known = longest_known(file)) return *known;
    }
    TRY_ASSIGN(const LongestLine found, find_longest_line(db));
    // The lines in memory are read each time.
    if (file.empty()) return found;
    const std::scoped_lock lock(mutex_);
    FileLines& lines = files_[file];
    if (!lines.found) lines.found = found;
    return *longest_known(file);
  }

  Result<void> note(Db& db, DayNumber nights) {
    TRY_ASSIGN(const std::string file, file_of(db));
    const std::scoped_lock lock(mutex_);
    DayNumber& stored = files_[file].stored;
    stored = std::max(stored, nights);
    return {};
  }

 private:
  static Result<std::string> file_of(Db& db) {
    TRY_ASSIGN(const auto row, db_first_row(db, "SELECT file FROM pragma_database_list WHERE name = 'main'"));
    return row ? row->text(0) : "";
  }

  std::optional<LongestLine> longest_known(const std::string& file) const {
    const auto lines = files_.find(file);
    if (lines == files_.end() || !lines->second.found) return std::nullopt;
    const LongestLine& found = *lines->second.found;
    if (!found || lines->second.stored > MAX_NIGHTS) return LongestLine();
    return std::max(*found, lines->second.stored);
  }

  std::mutex mutex_;
  std::map<std::string, FileLines, std::less<>> files_;
};

KnownFiles known_files;

}  // namespace

Result<LongestLine> longest_line(Db& db) {
  return known_files.longest(db);
}

std::string earliest_arrival(const LongestLine& longest, DayNumber day) {
  return longest ? day_to_date(day - *longest) : "";
}

Result<void> note_lines_to_store(Db& db, std::span<const ValidLine> lines) {
  if (lines.empty()) return {};
  return known_files.note(db, std::ranges::max(lines, {}, &ValidLine::nights).nights());
}

std::string lines_arriving_from(const std::string& earliest) {
  if (earliest.empty()) return "1";
  // The date is ours, made of digits and dashes only.
  return fmt::format("l.room_id IN (SELECT id FROM rooms) AND l.arrive >= '{}'", earliest);
}

}  // namespace vendalune
