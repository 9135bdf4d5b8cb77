// The data that the benchmark runs on. It is the same in every run, but for being laid out around the current day.
#pragma once

#include "base/dates.h"
#include "db/db.h"

namespace vendalune::bench {

inline constexpr int ROOMS = 40;
inline constexpr int DORMS = 10;
inline constexpr int BEDS_PER_DORM = 8;

/// No stay reaches this many days beyond today.
inline constexpr DayNumber BOOKED_AHEAD = 190;

/// Fills a new database with a busy hostel's last ten years, and gives the session token of its owner.
Result<std::string> fill_ten_years(Db& db, UnixTime now);

}  // namespace vendalune::bench
