// Finding the lines that meet a span of days without reading every line ever stored.
//
// No line is longer than MAX_NIGHTS, and most are far shorter. A line that departs on or after a day arrived at most
// as many nights before it as the longest line that the file holds, so the index on (room_id, arrive) finds the
// lines of any span among those few days of lines, however many years the file holds. A file with a line that no
// write of this program would store (longer than MAX_NIGHTS, with a date that is no date, or without its room),
// written by hand or by another program, is read in full instead.
//
// The longest line is learnt by reading them all. While a `LineWatch` of the file lives, what was learnt is kept
// until any other connection commits to the file, which the watch notices at the next read: another program's
// write is seen as soon as ours. This program raises the figure before it stores a longer line, so a transaction
// that reads its own new lines finds them too. Without a watch, every read learns anew.
//
// Any thread may call these.
#pragma once

#include <memory>
#include <span>

#include "bookings/records.h"

namespace vendalune {

/// None when the file holds a line that breaks the rule.
using LongestLine = std::optional<DayNumber>;

/// Keeps what is learnt of one file's lines while it lives: one for each running server. It holds a connection of
/// its own open on the file.
class LineWatch {
 public:
  /// Learns the file's longest line at once, so that the first screen after a start does not wait for it.
  static Result<std::shared_ptr<LineWatch>> start(const Path& db_path);

  LineWatch(const LineWatch&) = delete;
  LineWatch& operator=(const LineWatch&) = delete;
  ~LineWatch();

  struct File;

 private:
  explicit LineWatch(std::shared_ptr<File> file) : file_(std::move(file)) {}

  std::shared_ptr<File> file_;
};

Result<LongestLine> longest_line(Db& db);

/// The earliest arrival of a line that departs on or after `day`, or the empty text, which every stored date
/// follows, when any line may be longer.
std::string earliest_arrival(const LongestLine& longest, DayNumber day);

/// Call it before storing `lines`, in the transaction that stores them.
Result<void> note_lines_to_store(Db& db, std::span<const ValidLine> lines);

/// Gives `read(earliest)`, where `earliest` is the `earliest_arrival` for `day`. Reads again when the figure changed
/// meanwhile, since the read may have seen a line that was stored after the figure was learnt.
template <class Read>
std::invoke_result_t<Read, const std::string&> read_lines_departing_from(Db& db, DayNumber day, Read read) {
  TRY_ASSIGN(LongestLine longest, longest_line(db));
  for (;;) {
    auto result = read(earliest_arrival(longest, day));
    TRY_ASSIGN(const LongestLine after, longest_line(db));
    if (!result || after == longest) return result;
    longest = after;
  }
}

/// SQL on the table `booking_lines l` that is true of every line arriving on or after `earliest`, and lets the
/// index skip the older ones. Add it to a condition that names no room.
std::string lines_arriving_from(const std::string& earliest);

}  // namespace vendalune
