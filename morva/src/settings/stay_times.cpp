/*
 * Picks the check-in and check-out time of a stay by trying three sources in turn, and reports
 * which one supplied it. Arrival and departure each use their own weekday.
 */
#include "settings/stay_times.h"

namespace vendalune {
namespace {

StayTime time_for_weekday(const Settings& settings, const std::optional<std::string>& own, std::string_view by_day_key,
                          int weekday, std::string_view default_key) {
  // An empty text counts as no time of its own, so the search goes on to the weekday.
  if (own && !own->empty()) return {*own, TimeSource::Type};
  if (const auto time = weekday_time(settings, by_day_key, weekday)) return {std::string(*time), TimeSource::Day};
  return {std::string(settings.text(default_key)), TimeSource::Default};
}

}  // namespace

StayTimes checkin_checkout_times(const Settings& settings, const OwnTimes& own, DayNumber arrive, DayNumber depart) {
  return {.checkin = time_for_weekday(settings, own.checkin, "checkin_by_day", weekday_of(arrive), "checkin_time"),
          .checkout = time_for_weekday(settings, own.checkout, "checkout_by_day", weekday_of(depart), "checkout_time")};
}

std::optional<std::string_view> weekday_time(const Settings& settings, std::string_view by_day_key, int weekday) {
  // Weekdays are the object's keys as text, "0" for Sunday; a day without an entry gives nothing.
  const JsonObject* times = settings.values().at(by_day_key).if_object();
  return times ? as_text(member(*times, std::to_string(weekday))) : std::nullopt;
}

}  // namespace vendalune
