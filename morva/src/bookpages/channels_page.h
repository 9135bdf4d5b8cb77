#pragma once

#include "bookings/channels.h"
#include "bookpages/frame.h"

namespace vendalune {

/// The owner's list of booking sources, with the common ones of the property's country to add at one click.
Html render_channels_page(const BookingPageContext& page, const std::vector<Channel>& channels);

}  // namespace vendalune
