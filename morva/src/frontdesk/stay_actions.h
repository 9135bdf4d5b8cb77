// Checking guests in and out, line by line, and taking either step back. Only a line's marks decide what it allows:
// the dates have no say, so a guest may come early or leave late.
#pragma once

#include "base/actor.h"
#include "bookings/records.h"

namespace vendalune {

/// Named as in the booking's log.
enum class StayAction { CheckIn, UndoCheckIn, CheckOut, UndoCheckOut };
constexpr auto enum_names(StayAction) {
  return std::array{"checkin", "checkin_undo", "checkout", "checkout_undo"};
}

/// The code with which a line in this state refuses the action, if it does.
std::optional<std::string_view> stay_line_error(StayAction action, StayState stay);

/// Takes the step on {"lines":[ids]}, or with {"all":true} on every line that allows it. A check-in may also correct
/// the guest counts of whole rooms, with "guests":{"line id":count}. A check-out makes the unit dirty, and undoing it
/// does not make it clean. Runs inside the caller's transaction.
Result<void> stay_update(Db& db, BookingId id, StayAction action, const JsonObject& body, const Actor& actor);

}  // namespace vendalune
