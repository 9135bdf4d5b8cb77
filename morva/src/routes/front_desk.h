// The day's work: checking guests in and out, the today board and the cleaning board.
#pragma once

#include "frontdesk/stay_actions.h"
#include "routes/bookings.h"

namespace vendalune {

template <StayAction ACTION>
Result<Response> handle_stay_action(RequestContext& context) {
  return serve_booking_change(context, [](Db& db, BookingId id, const JsonObject& body, const Actor& actor) {
    return stay_update(db, id, ACTION, body, actor);
  });
}

Result<Response> handle_today(RequestContext& context);
Result<Response> handle_cleaning(RequestContext& context);
Result<Response> handle_unit_state(RequestContext& context);

Result<Response> handle_today_page(RequestContext& context);
Result<Response> handle_cleaning_page(RequestContext& context);

}  // namespace vendalune
