#pragma once

#include "base/query.h"
#include "bookings/records.h"

namespace vendalune {

/// Every unit, and whether it can be sold for all the nights from the parameter "from" up to the night before "to".
/// The booking "exclude" takes nothing, so that it can be offered its own units while it is edited.
Result<JsonObject> availability(Db& db, const QueryParams& params, UnixTime now);

}  // namespace vendalune
