// What keeps a unit from being sold twice. Every change that makes a line occupy a unit passes one of these checks,
// in the same transaction as its write. A refusal names the first line that fails, counting from 0.
#pragma once

#include "bookings/records.h"

namespace vendalune {

/// Reads the "lines" of a body, and checks each against its unit, the lines before it and the live bookings. The
/// stored lines of the booking `own_id` stand in nobody's way.
Result<std::vector<ValidLine>> check_lines(Db& db, const Json& lines, GuestGender gender,
                                           std::optional<BookingId> own_id, UnixTime now);

/// For a booking that is to be live again: its units must still be on sale and free.
Result<void> recheck_booking_lines(Db& db, const Booking& booking, UnixTime now);

/// A bed in a dorm for women or for men takes only a guest who is known to be one.
Result<void> check_dorm_gender(std::size_t index, const CatalogueUnit& unit, GuestGender gender);

/// 400 {"error":"invalid","field":"lines","line":index,"key":key}
Failure invalid_line(std::size_t index, std::string_view key);

}  // namespace vendalune
