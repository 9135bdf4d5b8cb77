// The pages on which bookings are seen, taken and changed.
#pragma once

#include "bookpages/frame.h"
#include "routes/gates.h"

namespace vendalune {

/// `serve_page` for a page in the booking frame, which needs the settings too.
Result<Response> serve_booking_page(RequestContext& context, PageAccess access,
                                    const std::function<Result<Response>(Db&, const BookingPageContext&)>& answer);

Result<Response> handle_calendar_page(RequestContext& context);
Result<Response> handle_booking_list_page(RequestContext& context);
Result<Response> handle_new_booking_page(RequestContext& context);
Result<Response> handle_booking_page(RequestContext& context);
Result<Response> handle_channels_page(RequestContext& context);

}  // namespace vendalune
