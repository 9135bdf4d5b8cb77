// Reads whole bookings, and holds the writes that several rules share.
//
// Years of bookings pile up, and no index serves a date or a name. So every read first finds the ids that it needs,
// in one narrow pass over one table, and only then loads those bookings in full.
#pragma once

#include <span>

#include "base/actor.h"
#include "bookings/records.h"

namespace vendalune {

/// Or 404.
Result<Booking> find_booking(Db& db, BookingId id);

/// In the order of `ids`, at the cost of two queries. An id that names no booking is left out.
Result<std::vector<Booking>> load_bookings(Db& db, std::span<const BookingId> ids);

/// The live bookings that have a line which meets `condition`, by id and with all their lines. The condition is SQL
/// on the table `booking_lines l`, and `params` are its parameters; every line that meets it departs on or after
/// `departing_from`.
Result<std::vector<Booking>> live_bookings_with_line(Db& db, std::string_view condition, const SqlParams& params,
                                                     DayNumber departing_from, UnixTime now);

Result<void> insert_booking_lines(Db& db, BookingId id, std::span<const ValidLine> lines);

/// Records a change in the booking's log and makes it the booking's last update. Call it inside the change's own
/// transaction.
Result<void> add_booking_log(Db& db, BookingId id, const Actor& actor, std::string_view action,
                             const JsonObject& detail);

}  // namespace vendalune
