/*
 * Sets up room types and rooms for the owner, and lets every signed-in user read the setup and ask
 * for the times of a stay. Creating goes through create_from_body, changing and deleting through
 * update_or_delete; both check for the owner, read the body if one is needed, and then run the
 * given rule in one write transaction. The handlers for these only choose the rule and the shape
 * of the reply.
 */
#include "routes/rooms.h"

#include "base/query.h"
#include "pages/rooms_page.h"
#include "rooms/room_writes.h"
#include "rooms/setup.h"
#include "rooms/type_writes.h"
#include "routes/gates.h"

namespace vendalune {
namespace {

// Runs `create` for the owner. It returns the rule's own Result type, so that a rule giving one id
// and a rule giving a list of ids can share it.
template <class Create>
std::invoke_result_t<Create, Db&, const JsonObject&, const Actor&> create_from_body(RequestContext& context,
                                                                                    Create create) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  return run_db_write(context, owner, [&](Db& db, const Actor& actor) { return create(db, body, actor); });
}

// Any method but DELETE is taken as an update. A deletion replies before the body is read, so it
// needs none; `to_json` serves the update alone.
Result<Response> update_or_delete(RequestContext& context, auto update, auto to_json, auto remove) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  const std::int64_t id = context.argument.id;
  if (context.request.method == Method::Delete) {
    return ok_reply(run_db_write(context, owner, [&](Db& db, const Actor& actor) { return remove(db, id, actor); }));
  }

  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  TRY_ASSIGN(const auto record,
             run_db_write(context, owner, [&](Db& db, const Actor& actor) { return update(db, id, body, actor); }));
  return json_response(HttpStatus::Ok, to_json(record));
}

Result<StayTimes> load_stay_times(Db& db, std::optional<RoomTypeId> type_id, DayNumber arrive, DayNumber depart) {
  TRY_ASSIGN(const Settings settings, load_settings(db));
  // Without a type there are no times of its own to pass, so the settings and the two days are all
  // that counts.
  if (!type_id) return checkin_checkout_times(settings, {}, arrive, depart);
  TRY_ASSIGN(const RoomType type, require_room_type(db, *type_id, "type"));
  return checkin_checkout_times(settings, type.times, arrive, depart);
}

}  // namespace

Result<Response> handle_room_types(RequestContext& context) {
  TRY_ASSIGN(const RoomTypeId id, create_from_body(context, create_room_type));
  return json_response(HttpStatus::Created, JsonObject{{"id", id}});
}

Result<Response> handle_room_type(RequestContext& context) {
  return update_or_delete(context, update_room_type, room_type_json, delete_room_type);
}

Result<Response> handle_rooms(RequestContext& context) {
  // Reading is open to every signed-in user; any other method creates, and the owner gate for that
  // sits in create_from_body.
  if (context.is_get()) {
    TRY(require_user(context));
    TRY_ASSIGN(const RoomsSetupData setup, run_db_task(context, rooms_setup_data));
    return json_response(HttpStatus::Ok, rooms_setup_json(setup));
  }

  TRY_ASSIGN(const auto ids, create_from_body(context, create_rooms));
  return json_response(HttpStatus::Created, JsonObject{{"ids", JsonArray(ids.begin(), ids.end())}});
}

Result<Response> handle_room(RequestContext& context) {
  return update_or_delete(context, update_room, room_json, delete_room);
}

Result<Response> handle_stay_times(RequestContext& context) {
  TRY(require_user(context));
  const QueryParams params = split_query(context.request.query);
  TRY_ASSIGN(const DayNumber from, require_param(params, "from", date_to_day));
  // `from` has to be parsed first, because the parser for "to" is built from it.
  TRY_ASSIGN(const DayNumber to, require_param(params, "to", departure_after(from)));
  std::optional<RoomTypeId> type_id;
  // "type" may be left out, and `type_id` then stays empty.
  TRY(read_param(params, "type", type_id, parse_id));

  TRY_ASSIGN(const StayTimes times,
             run_db_task(context, [&](Db& db) { return load_stay_times(db, type_id, from, to); }));
  const auto& [checkin, checkout] = times;
  // The nights are a difference of day numbers, so month ends need no care: 2024-02-28 to
  // 2024-03-01 gives 2.
  return json_response(HttpStatus::Ok, JsonObject{{"from", day_to_date(from)},
                                                  {"to", day_to_date(to)},
                                                  {"nights", to - from},
                                                  {"checkin", checkin.time},
                                                  {"checkin_source", name_of(checkin.source)},
                                                  {"checkout", checkout.time},
                                                  {"checkout_source", name_of(checkout.source)}});
}

Result<Response> handle_rooms_page(RequestContext& context) {
  return serve_page(context, {Audience::Owner}, [&](Db& db, const PageContext& page) -> Result<Response> {
    TRY_ASSIGN(const RoomsSetupData setup, rooms_setup_data(db));
    return page_response(render_rooms_page(page, setup, has_saved_flag(context.request)));
  });
}

}  // namespace vendalune
