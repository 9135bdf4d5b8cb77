#include "bookings/line_window.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "db/commit_watch.h"

namespace vendalune {
namespace {

/// Reads all the lines. A line counts only with real dates and a room that exists: one without a room would not be
/// reached through the rooms. Stops looking at the first line that breaks the rule.
Result<LongestLine> find_longest_line(Db& db) {
  TRY_ASSIGN(std::vector<std::int64_t> rooms,
             db_query(db, "SELECT id FROM rooms ORDER BY id", {}, [](const Row& row) { return row.integer(0); }));
  const auto date_of = [](const RowView& row, int column) {
    return row.is_text(column) ? any_date_to_day(row.text(column)) : std::nullopt;
  };
  DayNumber longest = 0;
  bool broken = false;
  TRY(db_scan(db, "SELECT room_id, arrive, depart FROM booking_lines", {}, [&](const RowView& row) {
    if (broken) return;
    const auto room = row.optional_integer(0);
    const auto arrive = date_of(row, 1);
    const auto depart = date_of(row, 2);
    broken = !room || !std::ranges::binary_search(rooms, *room) || !arrive || !depart || *depart - *arrive > MAX_NIGHTS;
    if (!broken) longest = std::max(longest, *depart - *arrive);
  }));
  if (broken) return std::nullopt;
  return longest;
}

/// What is known of the lines of one watched file.
struct KnownLines {
  /// Found by reading them all, while no other program had committed since `era`.
  std::optional<LongestLine> found;
  std::uint64_t era = 0;
  /// By this program since. Never lowered: a line is noted before its commit, so a reading that does not see it yet
  /// cannot undo the note.
  DayNumber stored = 0;

  LongestLine longest() const {
    if (!found || !*found || stored > MAX_NIGHTS) return LongestLine();
    return std::max(**found, stored);
  }
};

/// By the files' names. Its lock is held while a file's lines are learnt anew, so that the readers who wait for it
/// share one reading.
class KnownFiles {
 public:
  Result<LongestLine> longest(Db& db) {
    TRY_ASSIGN(const std::string name, file_name_of(db));
    TRY_ASSIGN(const CommitEra era, others_commits(name));
    if (!era) return find_longest_line(db);
    const std::scoped_lock lock(mutex_);
    KnownLines& lines = files_[name];
    if (!lines.found || lines.era != *era) {
      // Read after the era was told, so that a commit which this reading misses makes a new one.
      TRY_ASSIGN(const LongestLine found, find_longest_line(db));
      lines.found = found;
      lines.era = *era;
    }
    return lines.longest();
  }

  Result<void> note(Db& db, DayNumber nights) {
    TRY_ASSIGN(const std::string name, file_name_of(db));
    const std::scoped_lock lock(mutex_);
    DayNumber& stored = files_[name].stored;
    stored = std::max(stored, nights);
    return {};
  }

 private:
  std::mutex mutex_;
  std::map<std::string, KnownLines, std::less<>> files_;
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
