// Taking a booking and changing it. Each rule runs inside the caller's transaction, so what it has checked still
// holds when it writes, and a refusal leaves no trace. Each change is recorded in the booking's log.
#pragma once

#include "base/actor.h"
#include "bookings/records.h"

namespace vendalune {

struct NewBooking {
  BookingId id = 0;
  std::string code;
};

/// From the guest fields, "lines", and optionally "status" and "hold_hours".
Result<NewBooking> create_booking(Db& db, const JsonObject& body, const Actor& actor);

/// Changes the guest fields that the body has, whatever the booking's status.
Result<void> update_booking_guest(Db& db, BookingId id, const JsonObject& body, const Actor& actor);

/// Confirms, cancels, marks as a no-show, reinstates or renews a hold, by {"status","reason","hold_hours"}.
Result<void> change_booking_status(Db& db, BookingId id, const JsonObject& body, const Actor& actor);

/// Makes the booking's lines those of {"lines"}: one with an "id" is changed, one without is added, and one that is
/// left out is deleted.
Result<void> edit_booking_lines(Db& db, BookingId id, const JsonObject& body, const Actor& actor);

inline constexpr std::int64_t DEFAULT_HOLD_HOURS = 6;
inline constexpr std::int64_t MAX_HOLD_HOURS = 168;

}  // namespace vendalune
