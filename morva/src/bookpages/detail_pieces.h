// The pieces of a booking's page, in the order in which they stand on it.
#pragma once

#include "bookings/channels.h"
#include "bookpages/detail_view.h"

namespace vendalune {

// detail_summary.cpp: who comes and when, and what needs attention.
Html render_header(const DetailView& view, const Html& flash);
Html render_badges(const DetailView& view);
Html render_alerts(const DetailView& view);
/// What the bottom bar says of the booking.
Html render_state_text(const DetailView& view);

// detail_actions.cpp
Html render_actions(const DetailView& view);
/// Written hidden; the script shows it on a phone.
Html render_bottom_bar(const DetailView& view);

// detail_guest.cpp
Html render_guest_section(const DetailView& view, const std::vector<Channel>& channels);
Html render_contact_links(const DetailView& view);
Html render_note_section(const DetailView& view);

// detail_stay.cpp
Html render_stay_section(const DetailView& view);

// detail_history.cpp
Html render_earlier_stays(const DetailView& view);
Html render_log(const DetailView& view);

/// A titled section whose content folds away behind its summary.
Html render_section(std::string_view name, const Html& title, bool open, const Html& summary, const Html& content);

}  // namespace vendalune
