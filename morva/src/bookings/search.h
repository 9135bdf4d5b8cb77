// Finds bookings among all there have ever been, reading no more of each than it takes to tell.
#pragma once

#include "bookings/records.h"

namespace vendalune {

struct BookingFilter {
  /// A code, or a part of the guest's name, e-mail address or phone number, or of the channel's reference.
  std::string search;
  std::vector<BookingStatus> statuses{BookingStatus::Hold, BookingStatus::Confirmed};
  /// With either of these, a booking needs a line that departs after `from` and arrives before `to`.
  std::optional<DayNumber> from;
  std::optional<DayNumber> to;
  /// At least 1.
  std::int64_t limit = 100;
};

struct Shortlist {
  /// How many bookings match.
  std::int64_t total = 0;
  /// In no order: the `limit` that arrive first, and any more that arrive on the same day as the last of these.
  std::vector<BookingId> ids;
};

Result<Shortlist> shortlist_bookings(Db& db, const BookingFilter& filter);

}  // namespace vendalune
