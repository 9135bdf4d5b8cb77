// Finding the lines that meet a span of days without reading every line ever stored.
//
// No line is longer than MAX_NIGHTS, and most are far shorter. A line that departs on or after a day arrived at most
// as many nights before it as the longest line that the file holds, so the index on (room_id, arrive) finds the
// lines of any span among those few days of lines, however many years the file holds. A file with a line that no
// write of this program would store (longer than MAX_NIGHTS, with a date that is no date, or without its room),
// written by hand or by another program, is read in full instead.
//
// The longest line is learnt by reading them all. While a `CommitWatch` keeps the file, what was learnt is kept until
// another program commits to it, which the watch tells at the next read, so that its lines are seen as soon as ours.
// This program raises the figure before it stores a longer line, so its own lines count from the transaction that
// stores them. Without a watch, every read learns anew.
//
// Any thread may call these.
#pragma once

#include <span>

#include "bookings/records.h"

namespace vendalune {

/// None when the file holds a line that breaks the rule.
using LongestLine = std::optional<DayNumber>;

Result<LongestLine> longest_line(Db& db);

/// The earliest arrival of a line that departs on or after `day`, or the empty text, which every stored date
/// follows, when any line may be longer.
std::string earliest_arrival(const LongestLine& longest, DayNumber day);

/// Call it before storing `lines`, in the transaction that stores them.
Result<void> note_lines_to_store(Db& db, std::span<const ValidLine> lines);

/// Whether a read that took `used` for the longest line found every line that `now` allows.
bool covers(const LongestLine& used, const LongestLine& now);

/// Gives `read(earliest)`, where `earliest` is the `earliest_arrival` for `day`. Reads again when the figure grew
/// meanwhile, since the read may have seen a line that was stored after the figure was learnt.
template <class Read>
std::invoke_result_t<Read, const std::string&> read_lines_departing_from(Db& db, DayNumber day, Read read) {
  TRY_ASSIGN(LongestLine longest, longest_line(db));
  for (;;) {
    auto result = read(earliest_arrival(longest, day));
    TRY_ASSIGN(const LongestLine after, longest_line(db));
    if (!result || covers(longest, after)) return result;
    longest = after;
  }
}

/// SQL on the table `booking_lines l` that is true of every line arriving on or after `earliest`, and lets the
/// index skip the older ones. Add it to a condition that names no room.
std::string lines_arriving_from(const std::string& earliest);

}  // namespace vendalune
