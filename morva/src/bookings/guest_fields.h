// The rules for a booking's guest and source, the same for a new booking and for a change.
#pragma once

#include <initializer_list>

#include "bookings/records.h"

namespace vendalune {

/// The body's fields laid over those of `stored`, which is null for a new booking. `further_keys` are those that the
/// caller reads itself; any other key is refused.
Result<GuestFields> check_guest_fields(const JsonObject& body, const BookingHeader* stored,
                                       std::initializer_list<std::string_view> further_keys = {});

/// The channel must be switched on, and its reference not on another booking, so that a booking which a site has sent
/// twice is taken once. What `stored` has already, it may keep.
Result<void> check_channel(Db& db, const GuestFields& fields, const BookingHeader* stored);

/// Under their keys in a body.
JsonObject guest_fields_json(const GuestFields& fields);

}  // namespace vendalune
