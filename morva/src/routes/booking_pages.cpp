/*
 * Serves the HTML pages for the calendar, the booking list, a new booking, one booking and the
 * channels. Each handler turns its query parameters into typed values and passes a callback to
 * `serve_booking_page`, which goes through `serve_page` for access and the database and adds the
 * settings. The callback then loads what its page needs and renders it. A failed load leaves the
 * callback through `TRY`, and nothing is rendered.
 */
#include "routes/booking_pages.h"

#include "base/query.h"
#include "bookpages/booking_pages.h"
#include "bookpages/channels_page.h"
#include "bookpages/detail_page.h"
#include "rooms/store.h"

namespace vendalune {
namespace {

// Accepts "r" or "b" followed by digits, so "r12" passes while "x12" and "12" give none. The
// prefix is tested first because `substr(1)` would throw on an empty text, which is what the test
// rules out.
std::optional<UnitKey> unit_param(std::string_view text) {
  const bool is_key = (text.starts_with('r') || text.starts_with('b')) && is_digits(text.substr(1));
  return is_key ? std::optional(UnitKey(text)) : std::nullopt;
}

// "created" wins when both are set: "created=1&saved=1" gives Created. A value other than "1"
// counts as not set.
JustDone just_done(std::string_view query) {
  if (query_param(query, "created") == "1") return JustDone::Created;
  return query_param(query, "saved") == "1" ? JustDone::Saved : JustDone::Nothing;
}

}  // namespace

Result<Response> serve_booking_page(RequestContext& context, PageAccess access,
                                    const std::function<Result<Response>(Db&, const BookingPageContext&)>& answer) {
  return serve_page(context, access, [&](Db& db, const PageContext& page) -> Result<Response> {
    TRY_ASSIGN(Settings settings, load_settings(db));
    // The settings are moved into a temporary that lives until `answer` returns, so a callback
    // must not keep a reference to its page context.
    return answer(db, {page, std::move(settings)});
  });
}

Result<Response> handle_calendar_page(RequestContext& context) {
  const std::string& query = context.request.query;
  // Parsed before the gate, which costs no database access. The callbacks below may capture such
  // locals by reference because they run before the handler returns.
  const CalendarWish wish{.from = date_to_day(query_param(query, "from")),
                          .days = parse_i64(query_param(query, "days"))};
  return serve_booking_page(context, {}, [&](Db& db, const BookingPageContext& page) -> Result<Response> {
    TRY_ASSIGN(const std::int64_t rooms, count_rooms(db));
    // The renderer learns whether there is any room at all, not how many.
    return page_response(render_calendar_page(page, wish, rooms > 0));
  });
}

Result<Response> handle_booking_list_page(RequestContext& context) {
  return serve_booking_page(context, {Audience::Desk}, [](Db&, const BookingPageContext& page) {
    return page_response(render_booking_list_page(page));
  });
}

Result<Response> handle_new_booking_page(RequestContext& context) {
  const std::string& query = context.request.query;
  // The query's "from" and "to" become the proposed arrival and departure. They only prefill the
  // form; the booking itself is made by the JSON route.
  const StayProposal proposal{.arrive = date_to_day(query_param(query, "from")),
                              .depart = date_to_day(query_param(query, "to")),
                              .unit = unit_param(query_param(query, "unit"))};
  return serve_booking_page(context, {Audience::Desk}, [&](Db& db, const BookingPageContext& page) -> Result<Response> {
    TRY_ASSIGN(const auto channels, channel_list(db));
    return page_response(render_new_booking_page(page, proposal, channels));
  });
}

Result<Response> handle_booking_page(RequestContext& context) {
  return serve_booking_page(context, {Audience::Desk}, [&](Db& db, const BookingPageContext& page) -> Result<Response> {
    auto found = booking_detail(db, context.argument.id, now_unix());
    // A missing booking is caught here to be answered with a page in the reader's language and
    // status 404. Other failures pass on through the `TRY` below, which also unwraps the booking
    // when there is one.
    if (!found && found.error().status == HttpStatus::NotFound) {
      return html_response(HttpStatus::NotFound, render_not_found_page(page.lang));
    }
    TRY_ASSIGN(const BookingDetail booking, std::move(found));
    TRY_ASSIGN(const auto channels, channel_list(db));
    return page_response(render_booking_detail_page(page, booking, channels, just_done(context.request.query)));
  });
}

Result<Response> handle_channels_page(RequestContext& context) {
  return serve_booking_page(context, {Audience::Owner}, [](Db& db, const BookingPageContext& page) -> Result<Response> {
    TRY_ASSIGN(const auto channels, channel_list(db));
    return page_response(render_channels_page(page, channels));
  });
}

}  // namespace vendalune
