#pragma once

#include "bookings/channels.h"
#include "bookings/detail.h"
#include "bookpages/frame.h"

namespace vendalune {

/// What the page confirms, having been loaded right after it.
enum class JustDone { Nothing, Created, Saved };

Html render_booking_detail_page(const BookingPageContext& page, const BookingDetail& booking,
                                const std::vector<Channel>& channels, JustDone just_done);

}  // namespace vendalune
