/*
 * Answers for the today board and the cleaning board, as JSON and as pages. The JSON handlers pass
 * their gate first, settle the day through board_day, and only then run their query or write. The
 * page handlers pass a script's path to the renderer and no board data. Any signed-in user may
 * read the cleaning board and set a unit's state, while the today board is for the desk.
 */
#include "routes/front_desk.h"

#include "base/text.h"
#include "frontdesk/cleaning_board.h"
#include "frontdesk/today_board.h"
#include "routes/booking_pages.h"

namespace vendalune {
namespace {

/// Without a date it is the UTC day. Only the browser knows the business day, so the pages always send theirs.
Result<DayNumber> board_day(std::optional<std::string_view> date) {
  if (!date) return day_of(now_unix());
  return or_else(date_to_day(*date), invalid_field("date"));
}

/// The last "date" of the query, taken as it stands.
Result<DayNumber> parse_today_date(std::string_view query) {
  // A later piece overwrites an earlier one: "date=2024-05-01&date=2024-05-02" gives 2 May. A bare
  // "date" counts as empty text, not as a missing date, so it does not fall back to the current
  // day.
  std::optional<std::string_view> date;
  for (const std::string_view piece : split(query, '&')) {
    if (const auto [name, value] = cut(piece, '='); name == "date") date = value.value_or("");
  }
  return board_day(date);
}

/// The first "date=" of the query, taken as it stands.
Result<std::string> parse_cleaning_date(std::string_view query) {
  // Here the same query gives 1 May, and a bare "date" is passed over, so that a later "date="
  // still counts.
  std::optional<std::string_view> date;
  for (const std::string_view piece : split(query, '&')) {
    if (const auto [name, value] = cut(piece, '='); name == "date" && !date) date = value;
  }
  // Turned into a day and back, so that the callers never get the query's raw text.
  TRY_ASSIGN(const DayNumber day, board_day(date));
  return day_to_date(day);
}

}  // namespace

Result<Response> handle_today(RequestContext& context) {
  TRY(require_desk_user(context));
  TRY_ASSIGN(const DayNumber day, parse_today_date(context.request.query));
  return json_reply(HttpStatus::Ok,
                    run_db_task(context, [&](Db& db) { return build_today_board(db, day, now_unix()); }));
}

Result<Response> handle_cleaning(RequestContext& context) {
  TRY(require_user(context));
  TRY_ASSIGN(const std::string date, parse_cleaning_date(context.request.query));
  TRY_ASSIGN(const auto rows, run_db_task(context, [&](Db& db) { return cleaning_board(db, date, now_unix()); }));
  return json_response(HttpStatus::Ok, JsonObject{{"date", date}, {"units", json_array(rows, cleaning_row_json)}});
}

Result<Response> handle_unit_state(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  // Read before the transaction, since a run on the head alone that asks for the body must not
  // have written.
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));
  TRY_ASSIGN(const std::string date, parse_cleaning_date(context.request.query));
  // Kind 'r' with id 12 gives the key "r12".
  const UnitKey unit = fmt::format("{}{}", context.argument.unit_kind, context.argument.id);
  TRY_ASSIGN(const CleaningRow row, run_db_write(context, user, [&](Db& db, const Actor& actor) {
               return update_unit_state(db, unit, body, date, actor);
             }));
  return json_response(HttpStatus::Ok, cleaning_row_json(row));
}

Result<Response> handle_today_page(RequestContext& context) {
  return serve_booking_page(context, {Audience::Desk, "/cleaning"}, [](Db&, const BookingPageContext& page) {
    return page_response(render_front_desk_page(page, "td_title", "today", "/today.js"));
  });
}

Result<Response> handle_cleaning_page(RequestContext& context) {
  return serve_booking_page(context, {}, [](Db&, const BookingPageContext& page) {
    return page_response(render_front_desk_page(page, "cl_title", "cleaning", "/clean.js"));
  });
}

}  // namespace vendalune
