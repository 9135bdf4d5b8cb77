// The pages that their scripts fill: the calendar, the list of bookings and the form for a new one.
#pragma once

#include "bookings/channels.h"
#include "bookpages/frame.h"

namespace vendalune {

/// What an address asks the calendar to show. A span that it does not offer gives way to the usual one.
struct CalendarWish {
  std::optional<DayNumber> from;
  std::optional<std::int64_t> days;
};

Html render_calendar_page(const BookingPageContext& page, const CalendarWish& wish, bool has_rooms);

Html render_booking_list_page(const BookingPageContext& page);

/// What an address proposes for a new booking. Without a later departure the stay has one night.
struct StayProposal {
  std::optional<DayNumber> arrive;
  std::optional<DayNumber> depart;
  std::optional<UnitKey> unit;
};

Html render_new_booking_page(const BookingPageContext& page, const StayProposal& proposal,
                             const std::vector<Channel>& channels);

}  // namespace vendalune
