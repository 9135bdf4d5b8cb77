// Finding the lines that meet a span of days without reading every line ever stored.
//
// Every line that this program writes is at most MAX_NIGHTS long, so a line that departs on or after a day arrived at
// most MAX_NIGHTS days before it. The index on (room_id, arrive) then finds the lines of any span of days among one
// year of lines, however many years the file holds. A file with a line that breaks the rule, written by hand or by
// another program, is read in full instead; whether a file holds one is found out once per file and process, on its
// first read of a span. Any thread may call these.
#pragma once

#include "base/dates.h"
#include "db/db.h"

namespace vendalune {

/// The earliest arrival of a line that departs on or after `day`, or the empty text, which every stored date follows,
/// for a file that holds a line longer than the rule allows.
Result<std::string> earliest_arrival_departing_from(Db& db, DayNumber day);

/// SQL on the table `booking_lines l`, which is true of every line that departs on or after `day` and lets the index
/// skip the older ones. Add it to a condition that names no room.
Result<std::string> lines_departing_from(Db& db, DayNumber day);

}  // namespace vendalune
