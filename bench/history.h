// The data that the benchmark runs on: the same busy hostel, kept for any number of years. It is the same in every
// run, but for being laid out around the current day.
#pragma once

#include "base/dates.h"
#include "db/db.h"

namespace vendalune::bench {

inline constexpr int ROOMS = 40;
inline constexpr int DORMS = 10;
inline constexpr int BEDS_PER_DORM = 8;

/// No stay reaches this many days beyond today.
inline constexpr DayNumber BOOKED_AHEAD = 190;

/// The first day of a history of `years` years that runs up to `today`.
DayNumber history_start(DayNumber today, int years);

/// Fills a new database with the hostel's `years` years up to `today`, and gives the session token of its owner.
Result<std::string> fill_history(Db& db, DayNumber today, UnixTime now, int years);

}  // namespace vendalune::bench
