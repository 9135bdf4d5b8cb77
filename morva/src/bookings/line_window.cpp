#include "bookings/line_window.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "db/commit_watch.h"

namespace vendalune {
namespace {

/// Whether a line names a room that does not exist, or a room that is no number. Seeks from each room that the lines
/// name to the next through the index on (room_id, arrive), so it costs a few steps for each room, not one for each
/// line.
Result<bool> lines_outside_the_rooms(Db& db) {
  return db_exists(db, R"(
      WITH RECURSIVE named(room) AS (
        SELECT MIN(room_id) FROM booking_lines
        UNION ALL
        SELECT (SELECT MIN(room_id) FROM booking_lines WHERE room_id > named.room) FROM named WHERE room IS NOT NULL)
      SELECT 1 FROM named WHERE room IS NOT NULL AND room NOT IN (SELECT id FROM rooms))");
}

/// Reads all the lines, from inside SQLite, where that costs least. A line counts only with real dates and
/// a room that exists: one without a room would not be reached through the rooms.
Result<LongestLine> find_longest_line(Db& db) {
  TRY_ASSIGN(const bool outside, lines_outside_the_rooms(db));
  if (outside) return std::nullopt;
  const auto date_of = [](const CellsView& line, int column) {
    const auto text = line.raw_text(column);
    return text ? any_date_to_day(*text) : std::nullopt;
  };
  DayNumber longest = 0;
  bool broken = false;
  TRY(db_visit(db, "arrive, depart", "booking_lines", [&](const CellsView& line) {
    if (broken) return;
    const auto arrive = date_of(line, 0);
    const auto depart = date_of(line, 1);
    broken = !arrive || !depart || *depart - *arrive > MAX_NIGHTS;
    if (!broken) longest = std::max(longest, *depart - *arrive);
  }));
  if (broken) return std::nullopt;
  return longest;
}

/// What is known of the lines of one watched file.
class KnownLines {
 public:
  /// What was learnt after the commits of others that `era` tells, or nothing if it was learnt before them. Waits for
  /// no reading that is under way.
  std::optional<LongestLine> longest_since(std::uint64_t era) const {
    const std::scoped_lock lock(mutex_);
    // Eras only grow, so a figure learnt in a later one was learnt after these commits too.
    if (!found_ || found_era_ < era) return std::nullopt;
    return longest();
  }

  /// Learns what is not known since `era`, in one reading that the readers who need it share.
  Result<LongestLine> learn(Db& db, std::uint64_t era) {
    const std::scoped_lock reading(reading_);
    if (const auto known = longest_since(era)) return *known;
    // Read after the era was told, so that a commit which this reading misses makes a new one.
    TRY_ASSIGN(const LongestLine found, find_longest_line(db));
    const std::scoped_lock lock(mutex_);
    found_ = found;
    found_era_ = era;
    return longest();
  }

  void note(DayNumber nights) {
    const std::scoped_lock lock(mutex_);
    stored_ = std::max(stored_, nights);
  }

 private:
  /// The caller holds `mutex_`.
  LongestLine longest() const {
    if (!found_ || !*found_ || stored_ > MAX_NIGHTS) return LongestLine();
    return std::max(**found_, stored_);
  }

  /// Held while the lines are read, and only by a reader who needs them.
  std::mutex reading_;
  mutable std::mutex mutex_;
  /// Found by reading them all, after the commits of others that `found_era_` tells.
  std::optional<LongestLine> found_;
  std::uint64_t found_era_ = 0;
  /// By this program since. Never lowered: a line is noted before its commit, so a reading that does not see it yet
  /// cannot undo the note.
  DayNumber stored_ = 0;
};

/// By the files' names.
class KnownFiles {
 public:
  Result<LongestLine> longest(Db& db) {
    TRY_ASSIGN(const std::string name, file_name_of(db));
    TRY_ASSIGN(const CommitEra era, others_commits(name));
    if (!era) return find_longest_line(db);
    KnownLines& lines = of_file(name);
    if (const auto known = lines.longest_since(*era)) return *known;
    return lines.learn(db, *era);
  }

  Result<void> note(Db& db, DayNumber nights) {
    TRY_ASSIGN(const std::string name, file_name_of(db));
    of_file(name).note(nights);
    return {};
  }

 private:
  /// Never forgotten, so that the reference stays good.
  KnownLines& of_file(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    return files_[name];
  }

  std::mutex mutex_;
  std::map<std::string, KnownLines, std::less<>> files_;
};

KnownFiles known_files;

}  // namespace

Result<LongestLine> longest_line(Db& db) {
  return known_files.longest(db);
}

bool covers(const LongestLine& used, const LongestLine& now) {
  return !used || (now && *now <= *used);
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
