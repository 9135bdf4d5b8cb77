/*
 * Works out a booking's state, arrival and departure from its lines, and a line's state from its
 * two marks, so a changed line shows at once.
 */
#include "bookings/records.h"

#include <algorithm>

namespace vendalune {

std::int64_t ValidLine::nights() const {
  return stored_day(depart) - stored_day(arrive);
}

StayState BookingLine::stay() const {
  if (checked_out_at) return StayState::Departed;
  return checked_in_at ? StayState::InHouse : StayState::Upcoming;
}

StayState Booking::stay() const {
  // Lines that differ make the booking in house, even one departed and one upcoming. With no lines
  // `all_of` holds at once, and the booking is upcoming.
  for (const StayState state : {StayState::Upcoming, StayState::Departed}) {
    if (std::ranges::all_of(lines, [&](const BookingLine& line) { return line.stay() == state; })) return state;
  }
  return StayState::InHouse;
}

std::string Booking::arrive() const {
  return lines.empty() ? "" : std::ranges::min_element(lines, {}, &BookingLine::arrive)->arrive;
}

std::string Booking::depart() const {
  return lines.empty() ? "" : std::ranges::max_element(lines, {}, &BookingLine::depart)->depart;
}

DayNumber stored_day(std::string_view date) {
  return date_to_day(date).value_or(0);
}

}  // namespace vendalune
