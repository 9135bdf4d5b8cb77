// A guest's other bookings. Nothing identifies a guest but the phone number.
#pragma once

#include "bookings/records.h"

namespace vendalune {

struct GuestHistory {
  /// These four cover all the other bookings, whatever their status, and not only the listed ones.
  std::int64_t count = 0;
  std::optional<std::string> last_arrive;
  std::int64_t noshows = 0;
  std::int64_t cancels = 0;
  /// The 20 that arrive last, the latest first.
  std::vector<Booking> items;
};

/// Two phone numbers are the same guest's when their last eight digits agree, so a country prefix makes no
/// difference. A shorter number has no history.
Result<GuestHistory> guest_history(Db& db, const BookingHeader& booking);

JsonObject guest_history_json(const GuestHistory& history);

}  // namespace vendalune
