/*
 * Converts between date texts, day numbers and Unix seconds, without any shared state. Dates are
 * parsed by `calendar_day`, and its callers choose the years they accept; `rfc3339_date` adds a
 * check of the time and offset that follow. Instants are formatted through `split_unix_time`,
 * which relies on `day_of` to put those before 1970 on the right day. Text that does not parse
 * gives an empty optional or false, not an exception.
 */
#include "base/dates.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "base/text.h"

namespace vendalune {
namespace {

namespace chrono = std::chrono;

chrono::sys_days to_sys_days(DayNumber day) {
  return chrono::sys_days(chrono::days(day));
}

std::optional<unsigned> number_between(std::string_view digits, std::int64_t least, std::int64_t most) {
  const auto number = parse_id(digits);
  // The range is tested before the cast, so no negative or oversized number is narrowed.
  if (!number || *number < least || *number > most) return std::nullopt;
  return static_cast<unsigned>(*number);
}

/// The number that two ASCII digits write, or a negative one.
constexpr int two_digits(char tens, char ones) {
  // A character that is no digit falls outside 0 to 9: '4' and '2' give 42, while '4' and 'x' give
  // -1, as 'x' - '0' is 72.
  const int high = tens - '0';
  const int low = ones - '0';
  return high >= 0 && high <= 9 && low >= 0 && low <= 9 ? high * 10 + low : -1;
}

/// Exactly "YYYY-MM-DD", for a real day of the years `least` to `most`. Some reads parse the dates of every line ever
/// stored, so it makes no copy and calls nothing that could.
std::optional<DayNumber> calendar_day(std::string_view date, int least, int most) {
  // The length is tested first, so the fixed positions read below all exist.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  const int century = two_digits(date[0], date[1]);
  const int year_of_century = two_digits(date[2], date[3]);
  const int month = two_digits(date[5], date[6]);
  const int day = two_digits(date[8], date[9]);
  // Must come before the parts are combined: "20x6" would otherwise become 20 * 100 - 1, which is
  // the believable year 1999.
  if (century < 0 || year_of_century < 0 || month < 0 || day < 0) return std::nullopt;
  const int year = century * 100 + year_of_century;
  if (year < least || year > most) return std::nullopt;

  const auto civil =
      chrono::year(year) / chrono::month(static_cast<unsigned>(month)) / chrono::day(static_cast<unsigned>(day));
  // Refuses month 13, day 0 and days that the month lacks: "2024-02-29" passes, "2023-02-29" does
  // not.
  if (!civil.ok()) return std::nullopt;
  return chrono::sys_days(civil).time_since_epoch().count();
}

/// "hh:mm:ss" with a leap second allowed, maybe a fraction of a second, and "Z" or an offset such as "+09:00".
bool is_rfc3339_time(std::string_view time) {
  if (time.size() < 8 || time[2] != ':' || time[5] != ':' || !number_between(time.substr(0, 2), 0, 23) ||
      !number_between(time.substr(3, 2), 0, 59) || !number_between(time.substr(6, 2), 0, 60)) {
    return false;
  }
  time.remove_prefix(8);
  if (time.starts_with('.')) {
    // The search returns the index of the first character that is no digit, and one less is the
    // count of digits: 2 - 1 = 1 for ".5Z". If digits run to the end, the count is huge and
    // `substr` cuts it to what is there.
    const std::string_view fraction = time.substr(1, time.find_first_not_of("0123456789", 1) - 1);
    if (fraction.empty()) return false;
    time.remove_prefix(1 + fraction.size());
  }
  if (time == "Z" || time == "z") return true;
  // A time with neither "Z" nor an offset ends here with nothing left, and is refused by the size.
  return time.size() == 6 && (time[0] == '+' || time[0] == '-') && valid_hhmm(time.substr(1));
}

}  // namespace

UnixTime now_unix() {
  const auto now = chrono::floor<chrono::seconds>(chrono::system_clock::now());
  // A clock set before 1970 reads as 0.
  return std::max<UnixTime>(now.time_since_epoch().count(), 0);
}

DayNumber day_of(UnixTime time) {
  // Division rounds toward zero, so a negative instant within a day needs one less: -1 gives 0 - 1
  // = -1, while -86400 divides evenly and stays -1.
  return time / SECONDS_PER_DAY - (time % SECONDS_PER_DAY < 0 ? 1 : 0);
}

std::optional<DayNumber> date_to_day(std::string_view date) {
  return calendar_day(date, 2000, 2100);
}

std::optional<DayNumber> any_date_to_day(std::string_view date) {
  return calendar_day(date, 0, 9999);
}

std::optional<std::string_view> rfc3339_date(std::string_view date_time) {
  // A shorter text gives a shorter piece, which `any_date_to_day` refuses. The view returned
  // points into the caller's text and lives no longer than it.
  const std::string_view date = date_time.substr(0, 10);
  if (!any_date_to_day(date) || date_time.size() < 11 ||
      std::string_view("Tt ").find(date_time[10]) == std::string_view::npos || !is_rfc3339_time(date_time.substr(11))) {
    return std::nullopt;
  }
  return date;
}

std::string day_to_date(DayNumber day) {
  const chrono::year_month_day civil(to_sys_days(day));
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(civil.year()), static_cast<unsigned>(civil.month()),
                     static_cast<unsigned>(civil.day()));
}

std::string format_date(std::string_view date, std::string_view format) {
  // Only the number of parts is checked, not that they are digits or a real day. "2026-12-03" in
  // "DD.MM.YYYY" becomes "03.12.2026".
  const auto parts = split(date, '-');
  if (parts.size() != 3) return std::string(date);
  const auto [year, month, day] = std::array{parts[0], parts[1], parts[2]};
  if (format == "YYYY/MM/DD") return fmt::format("{}/{}/{}", year, month, day);
  if (format == "DD/MM/YYYY") return fmt::format("{}/{}/{}", day, month, year);
  if (format == "MM/DD/YYYY") return fmt::format("{}/{}/{}", month, day, year);
  if (format == "DD.MM.YYYY") return fmt::format("{}.{}.{}", day, month, year);
  return std::string(date);
}

int weekday_of(DayNumber day) {
  return static_cast<int>(chrono::weekday(to_sys_days(day)).c_encoding());
}

bool valid_hhmm(std::string_view text) {
  return text.size() == 5 && text[2] == ':' && number_between(text.substr(0, 2), 0, 23) &&
         number_between(text.substr(3), 0, 59);
}

UtcParts split_unix_time(UnixTime time) {
  const chrono::year_month_day civil(to_sys_days(day_of(time)));
  // Adding a day before the second remainder keeps the result from 0 to 86399: -1 becomes 86399,
  // which is 23:59:59 on 1969-12-31.
  const auto second = static_cast<unsigned>((time % SECONDS_PER_DAY + SECONDS_PER_DAY) % SECONDS_PER_DAY);
  return {.year = static_cast<int>(civil.year()),
          .month = static_cast<unsigned>(civil.month()),
          .day = static_cast<unsigned>(civil.day()),
          .hour = second / 3600,
          .minute = second / 60 % 60,
          .second = second % 60};
}

std::string format_iso_utc(UnixTime time) {
  // The names bind by position, so they must follow the order of the members of `UtcParts`.
  const auto [year, month, day, hour, minute, second] = split_unix_time(time);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, month, day, hour, minute, second);
}

std::string format_utc_time(UnixTime time) {
  const UtcParts at = split_unix_time(time);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02} UTC", at.year, at.month, at.day, at.hour, at.minute);
}

// The fields are padded to fixed widths from year to second, so for years of four digits names
// with these stamps sort by time.
std::string format_stamp(UnixTime time) {
  const auto [year, month, day, hour, minute, second] = split_unix_time(time);
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", year, month, day, hour, minute, second);
}

}  // namespace vendalune
