#include "bookings/line_window.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace vendalune {

/// What is known of the lines of one watched file. Its lock is held while it is learnt anew, so that the readers
/// who wait for it share one reading.
struct LineWatch::File {
  explicit File(Db connection) : monitor(std::move(connection)) {}

  std::mutex mutex;
  /// Open for as long as the watch, never in a transaction: its `data_version` changes when another connection
  /// commits.
  Db monitor;
  std::int64_t version = 0;
  /// Found by reading them all, as of `version`.
  std::optional<LongestLine> found;
  /// By this program since the watch began. Never lowered: a line that is stored is noted before its commit, so
  /// that a reading which does not see it yet cannot undo the note.
  DayNumber stored = 0;

  LongestLine longest() const {
    if (!found || !*found || stored > MAX_NIGHTS) return LongestLine();
    return std::max(**found, stored);
  }
};

namespace {

/// Reads all the lines. A line counts only with real dates and a room that exists: one without a room would not be
/// reached through the rooms. Stops at the first line that breaks the rule.
Result<LongestLine> find_longest_line(Db& db) {
  DayNumber longest = 0;
  bool broken = false;
  TRY(db_scan(db, R"(
      SELECT l.room_id IN (SELECT id FROM rooms) AND typeof(l.arrive) = 'text' AND typeof(l.depart) = 'text',
             l.arrive, l.depart
      FROM booking_lines l)",
              {}, [&](const RowView& row) {
                if (broken) return;
                const auto arrive = any_date_to_day(row.text(1));
                const auto depart = any_date_to_day(row.text(2));
                broken = row.integer(0) == 0 || !arrive || !depart || *depart - *arrive > MAX_NIGHTS;
                if (!broken) longest = std::max(longest, *depart - *arrive);
              }));
  if (broken) return std::nullopt;
  return longest;
}

Result<std::string> file_of(Db& db) {
  TRY_ASSIGN(const auto row, db_first_row(db, "SELECT file FROM pragma_database_list WHERE name = 'main'"));
  return row ? row->text(0) : "";
}

/// The files that a watch keeps, by the name that SQLite gives them.
class WatchedFiles {
 public:
  std::shared_ptr<LineWatch::File> find(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    const auto file = files_.find(name);
    return file == files_.end() ? nullptr : file->second.lock();
  }

  /// The file that is kept under `name` already, or else `file`.
  std::shared_ptr<LineWatch::File> keep(const std::string& name, std::shared_ptr<LineWatch::File> file) {
    const std::scoped_lock lock(mutex_);
    std::weak_ptr<LineWatch::File>& kept = files_[name];
    if (auto already = kept.lock()) return already;
    kept = file;
    return file;
  }

  void forget_gone() {
    const std::scoped_lock lock(mutex_);
    std::erase_if(files_, [](const auto& file) { return file.second.expired(); });
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<LineWatch::File>, std::less<>> files_;
};

WatchedFiles watched_files;

/// Learns the figure again if another connection committed since it was learnt. The caller holds the file's lock.
Result<LongestLine> current_longest(LineWatch::File& file) {
  TRY_ASSIGN(const std::int64_t version, db_integer(file.monitor, "PRAGMA data_version"));
  if (version != file.version || !file.found) {
    file.found.reset();
    // Read after the version, so that a commit that this reading misses changes the version again.
    TRY_ASSIGN(const LongestLine found, find_longest_line(file.monitor));
    file.found = found;
    file.version = version;
  }
  return file.longest();
}

}  // namespace

Result<std::shared_ptr<LineWatch>> LineWatch::start(const Path& db_path) {
  TRY_ASSIGN(Db monitor, open_db_file(db_path, OpenMode::ReadWrite));
  TRY_ASSIGN(const std::string name, file_of(monitor));
  auto file = std::make_shared<File>(std::move(monitor));
  {
    const std::scoped_lock lock(file->mutex);
    TRY(current_longest(*file));
  }
  return std::shared_ptr<LineWatch>(new LineWatch(watched_files.keep(name, std::move(file))));
}

LineWatch::~LineWatch() {
  file_.reset();
  watched_files.forget_gone();
}

Result<LongestLine> longest_line(Db& db) {
  TRY_ASSIGN(const std::string name, file_of(db));
  const auto file = watched_files.find(name);
  if (!file) return find_longest_line(db);
  const std::scoped_lock lock(file->mutex);
  return current_longest(*file);
}

std::string earliest_arrival(const LongestLine& longest, DayNumber day) {
  return longest ? day_to_date(day - *longest) : "";
}

Result<void> note_lines_to_store(Db& db, std::span<const ValidLine> lines) {
  if (lines.empty()) return {};
  TRY_ASSIGN(const std::string name, file_of(db));
  const auto file = watched_files.find(name);
  if (!file) return {};
  const std::scoped_lock lock(file->mutex);
  file->stored = std::max(file->stored, std::ranges::max(lines, {}, &ValidLine::nights).nights());
  return {};
}

std::string lines_arriving_from(const std::string& earliest) {
  if (earliest.empty()) return "1";
  // The date is ours, made of digits and dashes only.
  return fmt::format("l.room_id IN (SELECT id FROM rooms) AND l.arrive >= '{}'", earliest);
}

}  // namespace vendalune
