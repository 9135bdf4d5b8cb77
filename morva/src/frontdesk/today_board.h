// The front desk's view of one day: who arrives, who departs, who stays, and who arrives tomorrow.
#pragma once

#include "bookings/records.h"

namespace vendalune {

/// Each list has a card for every live booking with a line that belongs on it, so one booking may be on several.
/// The lists follow the check-in and check-out marks as they are now, also for another day; `now` only tells which
/// holds have run out.
Result<JsonObject> build_today_board(Db& db, DayNumber day, UnixTime now);

}  // namespace vendalune
