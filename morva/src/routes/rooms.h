// Room types, rooms and beds: everyone may read them, and the owner sets them up.
#pragma once

#include "routes/context.h"

namespace vendalune {

Result<Response> handle_room_types(RequestContext& context);
Result<Response> handle_room_type(RequestContext& context);
Result<Response> handle_rooms(RequestContext& context);
Result<Response> handle_room(RequestContext& context);
Result<Response> handle_stay_times(RequestContext& context);

Result<Response> handle_rooms_page(RequestContext& context);

}  // namespace vendalune
