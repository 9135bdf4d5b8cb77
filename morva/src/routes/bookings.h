// The bookings' JSON routes.
#pragma once

#include <functional>

#include "bookings/records.h"
#include "routes/context.h"

namespace vendalune {

Result<Response> handle_bookings(RequestContext& context);
Result<Response> handle_booking(RequestContext& context);
Result<Response> handle_booking_lines(RequestContext& context);
Result<Response> handle_booking_status(RequestContext& context);

Result<Response> handle_availability(RequestContext& context);
Result<Response> handle_calendar(RequestContext& context);

Result<Response> handle_channels(RequestContext& context);
Result<Response> handle_channel(RequestContext& context);

using BookingChange = std::function<Result<void>(Db&, BookingId, const JsonObject& body, const Actor&)>;

/// The frame of every change of the booking that the path names: for the desk only, in one transaction, and answered
/// with the booking as that transaction leaves it.
Result<Response> serve_booking_change(RequestContext& context, const BookingChange& change);

}  // namespace vendalune
