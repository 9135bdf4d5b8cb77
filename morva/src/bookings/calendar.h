#pragma once

#include "base/query.h"
#include "bookings/records.h"

namespace vendalune {

/// A cleaner learns which unit is in use when, and nothing about who is in it.
enum class CalendarView { Desk, Cleaner };

/// Every unit, and a block for each line of a live booking that has a night among the "days" days that begin with
/// the parameter "from". The blocks keep their own dates, and come in the order of the units and then of arrival.
Result<JsonObject> calendar_timeline(Db& db, const QueryParams& params, CalendarView view, UnixTime now);

}  // namespace vendalune
