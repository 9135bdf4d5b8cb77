/*
 * Answers the JSON routes for bookings, availability, the calendar and the channels. Each handler
 * checks the role, then parses the query or body, and then runs its database work: reads through
 * `run_db_task`, writes through `run_db_write`, which supplies the actor. The routes that change
 * an existing booking share `serve_booking_change` and differ only in the function they hand it.
 * Where one handler serves several methods, it branches on the method itself.
 */
#include "routes/bookings.h"

#include "bookings/availability.h"
#include "bookings/calendar.h"
#include "bookings/changes.h"
#include "bookings/channels.h"
#include "bookings/detail.h"
#include "bookings/list.h"
#include "routes/gates.h"

namespace vendalune {

Result<Response> handle_bookings(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_desk_user(context));
  // GET lists and whatever else arrives here creates, so the route must let through no methods but
  // those meant for one or the other. The desk gate above covers both.
  if (context.is_get()) {
    TRY_ASSIGN(const QueryParams params, parse_query(context.request.query));
    TRY_ASSIGN(const BookingFilter filter, read_booking_filter(params));
    TRY_ASSIGN(const BookingList list, run_db_task(context, [&](Db& db) { return booking_list(db, filter); }));
    return json_response(HttpStatus::Ok, booking_list_json(list, now_unix()));
  }

  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  // Only the id and the code go back, with status 201; the full booking has to be fetched by its
  // own route.
  TRY_ASSIGN(const NewBooking booking,
             run_db_write(context, user, [&](Db& db, const Actor& actor) { return create_booking(db, body, actor); }));
  return json_response(HttpStatus::Created, JsonObject{{"id", booking.id}, {"code", booking.code}});
}

Result<Response> handle_booking(RequestContext& context) {
  // The shared frame has its own desk gate, so a change is checked there and a read by the call
  // below.
  if (!context.is_get()) return serve_booking_change(context, update_booking_guest);

  TRY(require_desk_user(context));
  TRY_ASSIGN(const BookingDetail detail,
             run_db_task(context, [&](Db& db) { return booking_detail(db, context.argument.id, now_unix()); }));
  return json_response(HttpStatus::Ok, booking_detail_json(detail));
}

Result<Response> handle_booking_lines(RequestContext& context) {
  return serve_booking_change(context, edit_booking_lines);
}

Result<Response> handle_booking_status(RequestContext& context) {
  return serve_booking_change(context, change_booking_status);
}

Result<Response> serve_booking_change(RequestContext& context, const BookingChange& change) {
  // The role is checked before the body is read, so a user who may not change bookings is refused
  // whatever the body holds.
  TRY_ASSIGN(const SessionUser user, require_desk_user(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  // Change and read share one callback and so one transaction; with a separate read, another
  // request could alter the booking in between. A failed change returns before the read, and a
  // failed read fails the write as a whole.
  const auto change_and_read = [&](Db& db, const Actor& actor) -> Result<BookingDetail> {
    TRY(change(db, context.argument.id, body, actor));
    // Uses the actor's time and not a fresh clock reading, so the detail is worked out for the
    // same moment as the change.
    return booking_detail(db, context.argument.id, actor.now);
  };
  TRY_ASSIGN(const BookingDetail detail, run_db_write(context, user, change_and_read));
  return json_response(HttpStatus::Ok, booking_detail_json(detail));
}

Result<Response> handle_availability(RequestContext& context) {
  TRY(require_desk_user(context));
  TRY_ASSIGN(const QueryParams params, parse_query(context.request.query));
  return json_reply(HttpStatus::Ok, run_db_task(context, [&](Db& db) { return availability(db, params, now_unix()); }));
}

Result<Response> handle_calendar(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  TRY_ASSIGN(const QueryParams params, parse_query(context.request.query));
  // Open to each signed-in user, unlike the other booking routes: whoever is not admitted to the
  // desk gets the cleaner's view instead of a refusal. The view follows from the session's role,
  // and the query has no say in it.
  const CalendarView view = admits(Audience::Desk, user.role) ? CalendarView::Desk : CalendarView::Cleaner;
  return json_reply(HttpStatus::Ok,
                    run_db_task(context, [&](Db& db) { return calendar_timeline(db, params, view, now_unix()); }));
}

Result<Response> handle_channels(RequestContext& context) {
  if (context.is_get()) {
    // Reading the channels takes just a login, while adding one below takes the owner.
    TRY(require_user(context));
    TRY_ASSIGN(const auto channels, run_db_task(context, channel_list));
    return json_response(HttpStatus::Ok, JsonObject{{"channels", json_array(channels, channel_json)}});
  }

  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  TRY_ASSIGN(const ChannelId id, run_db_write(context, owner, [&](Db& db, const Actor& actor) {
               // Takes the time alone from the actor, unlike `create_booking`, which gets the
               // whole actor.
               return channel_create(db, body, actor.now);
             }));
  return json_response(HttpStatus::Created, JsonObject{{"id", id}});
}

Result<Response> handle_channel(RequestContext& context) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  const ChannelId id = context.argument.id;
  // Delete is handled before the body is read, since it needs none. Whatever other method reaches
  // this handler is an update.
  if (context.request.method == Method::Delete) {
    return ok_reply(run_db_write(context, owner, [&](Db& db, const Actor&) { return channel_delete(db, id); }));
  }

  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  TRY_ASSIGN(const Channel channel,
             run_db_write(context, owner, [&](Db& db, const Actor&) { return channel_update(db, id, body); }));
  return json_response(HttpStatus::Ok, channel_json(channel));
}

}  // namespace vendalune
