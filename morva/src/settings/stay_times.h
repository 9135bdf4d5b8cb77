// Which check-in and check-out time holds for a stay: the room type's own, else the weekday's, else the property's.
#pragma once

#include "base/dates.h"
#include "settings/store.h"

namespace vendalune {

/// A room type's own times, as "HH:MM". Without one, the property's holds.
struct OwnTimes {
  std::optional<std::string> checkin;
  std::optional<std::string> checkout;
};

enum class TimeSource { Type, Day, Default };
constexpr auto enum_names(TimeSource) {
  return std::array{"type", "day", "default"};
}

struct StayTime {
  std::string time;
  TimeSource source = TimeSource::Default;
};

struct StayTimes {
  StayTime checkin;
  StayTime checkout;
};

/// `depart` is the day on which the guest leaves, not the last night.
StayTimes checkin_checkout_times(const Settings& settings, const OwnTimes& own, DayNumber arrive, DayNumber depart);

/// What "checkin_by_day" or "checkout_by_day" sets for a weekday; 0 is Sunday.
std::optional<std::string_view> weekday_time(const Settings& settings, std::string_view by_day_key, int weekday);

}  // namespace vendalune
