// The list of bookings, with its search.
#pragma once

#include "base/query.h"
#include "bookings/records.h"

namespace vendalune {

struct BookingFilter {
  /// A code, or a part of the guest's name, e-mail address or phone number, or of the channel's reference.
  std::string search;
  std::vector<BookingStatus> statuses{BookingStatus::Hold, BookingStatus::Confirmed};
  /// With either of these, a booking needs a line that departs after `from` and arrives before `to`.
  std::optional<DayNumber> from;
  std::optional<DayNumber> to;
  std::int64_t limit = 100;
};

/// From "q", "status", "from", "to" and "limit".
Result<BookingFilter> read_booking_filter(const QueryParams& params);

struct BookingList {
  /// The first matches, by first arrival and then by code.
  std::vector<Booking> bookings;
  /// How many match in all.
  std::int64_t total = 0;
};

/// However many bookings match, only those that are returned are kept in memory.
Result<BookingList> booking_list(Db& db, const BookingFilter& filter);

JsonObject booking_list_json(const BookingList& list, UnixTime now);

}  // namespace vendalune
