// Instants are whole UTC seconds. Dates of stays travel as "YYYY-MM-DD" and are counted as day numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vendalune {

/// Seconds since 1970-01-01 00:00:00 UTC.
using UnixTime = std::int64_t;
/// Days since 1970-01-01.
using DayNumber = std::int64_t;

inline constexpr UnixTime SECONDS_PER_HOUR = 3600;
inline constexpr UnixTime SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;

/// Never negative.
UnixTime now_unix();

/// The UTC day of an instant.
DayNumber day_of(UnixTime time);

/// Accepts exactly "YYYY-MM-DD", for a real day of the years 2000 to 2100.
std::optional<DayNumber> date_to_day(std::string_view date);
std::string day_to_date(DayNumber day);

/// Exactly "YYYY-MM-DD", for a real day of any year from 0000 to 9999: a text that SQLite's date() gives back as it is.
std::optional<DayNumber> any_date_to_day(std::string_view date);

/// The "YYYY-MM-DD" of an RFC 3339 date-time such as "2026-12-31T23:30:00.5-09:00", the day in the offset that it is
/// written with. Of any year from 0000 to 9999, and only when every field is in its range.
std::optional<std::string_view> rfc3339_date(std::string_view date_time);

inline constexpr DayNumber MAX_NIGHTS = 365;

/// A rule for the date that ends a stay: like `date_to_day`, but only 1 to 365 nights after `arrive`.
inline auto departure_after(DayNumber arrive) {
  return [=](std::string_view date) {
    const auto day = date_to_day(date);
    return day && arrive < *day && *day <= arrive + MAX_NIGHTS ? day : std::nullopt;
  };
}

/// A date in one of the formats that a property can choose, such as "DD.MM.YYYY". Any other format, and a text that
/// does not have three parts, leaves it as it is.
std::string format_date(std::string_view date, std::string_view format);

/// 0 is Sunday.
int weekday_of(DayNumber day);

/// Exactly "HH:MM", from 00:00 to 23:59.
bool valid_hhmm(std::string_view text);

struct UtcParts {
  int year;
  unsigned month, day, hour, minute, second;
};

UtcParts split_unix_time(UnixTime time);

/// "2026-12-03T10:18:05Z"
std::string format_iso_utc(UnixTime time);
/// "2026-12-03 10:18 UTC"
std::string format_utc_time(UnixTime time);
/// "20261203-101805", for file names.
std::string format_stamp(UnixTime time);

}  // namespace vendalune
