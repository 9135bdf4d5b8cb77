// The list of bookings.
#pragma once

#include "base/query.h"
#include "bookings/search.h"

namespace vendalune {

/// From "q", "status", "from", "to" and "limit".
Result<BookingFilter> read_booking_filter(const QueryParams& params);

struct BookingList {
  /// The first matches, by first arrival and then by code.
  std::vector<Booking> bookings;
  /// How many match in all.
  std::int64_t total = 0;
};

Result<BookingList> booking_list(Db& db, const BookingFilter& filter);

JsonObject booking_list_json(const BookingList& list, UnixTime now);

}  // namespace vendalune
