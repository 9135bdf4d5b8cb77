/*
 * Turns query parameters into a filter, and the filter into a sorted, limited list of bookings
 * with a total. A shortlist supplies the ids and the total, the bookings are loaded in full, and
 * sorting and cutting happen here in memory before the rows are made into JSON.
 */
#include "bookings/list.h"

#include <algorithm>
#include <numeric>

#include "base/unicode.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_SEARCH_LENGTH = 100;
constexpr std::int64_t MAX_ROWS = 200;

std::optional<std::string> parse_search(std::string_view text) {
  text = trim(text);
  // Characters are counted after trimming, not bytes, so 100 Cyrillic letters pass although they
  // take 200 bytes in UTF-8. A longer text is rejected, not shortened.
  if (character_count(text) > MAX_SEARCH_LENGTH) return std::nullopt;
  return std::string(text);
}

std::optional<std::vector<BookingStatus>> parse_statuses(std::string_view text) {
  using enum BookingStatus;
  // This goes by the status alone, so a hold whose time has run out still counts as one here;
  // `hold_ended` in the row tells the two apart.
  if (text == "active") return std::vector{Hold, Confirmed};
  if (text == "all") return std::vector{Hold, Confirmed, Cancelled, NoShow};
  const auto status = parse_enum<BookingStatus>(text);
  if (!status) return std::nullopt;
  return std::vector{*status};
}

bool listed_before(const Booking& a, const Booking& b) {
  // Bookings that arrive on the same day are ordered by their code.
  return a.arrive() != b.arrive() ? a.arrive() < b.arrive() : code_less(a.code, b.code);
}

JsonObject list_row_json(const Booking& booking, UnixTime now) {
  // Guests are added up over all the lines, so rooms for 2 and 1 show as 3.
  const auto add_guests = [](std::int64_t sum, const BookingLine& line) { return sum + line.guests; };
  return {{"id", booking.id},
          {"code", booking.code},
          {"status", name_of(booking.status)},
          {"hold_until", json_or_null(booking.hold_until)},
          {"hold_ended", booking.hold_ended(now)},
          {"source", name_of(booking.source)},
          {"channel", json_or_null(booking.channel)},
          {"channel_ref", booking.channel_ref},
          {"guest_name", booking.guest_name},
          {"guest_phone", booking.guest_phone},
          {"arrive", booking.arrive()},
          {"depart", booking.depart()},
          {"nights", stored_day(booking.depart()) - stored_day(booking.arrive())},
          {"rooms", json_array(booking.lines, [](const BookingLine& line) { return line.unit.label(); })},
          {"guests", std::accumulate(booking.lines.begin(), booking.lines.end(), std::int64_t{0}, add_guests)},
          {"created_at", booking.created_at},
          {"vehicle", booking.vehicle},
          {"stay", name_of(booking.stay())}};
}

}  // namespace

Result<BookingFilter> read_booking_filter(const QueryParams& params) {
  BookingFilter filter;
  TRY(read_param(params, "q", filter.search, parse_search));
  TRY(read_param(params, "status", filter.statuses, parse_statuses));
  TRY(read_param(params, "from", filter.from, date_to_day));
  TRY(read_param(params, "to", filter.to, date_to_day));
  // The lower bound of 1 also keeps the cast to an unsigned size in `booking_list` from wrapping.
  TRY(read_param(params, "limit", filter.limit, count_between(1, MAX_ROWS)));
  return filter;
}

Result<BookingList> booking_list(Db& db, const BookingFilter& filter) {
  TRY_ASSIGN(const Shortlist shortlist, shortlist_bookings(db, filter));
  // The total comes from the shortlist and not from the rows, so cutting the list leaves it as it
  // is.
  BookingList list{.total = shortlist.total};
  TRY_ASSIGN(list.bookings, load_bookings(db, shortlist.ids));
  // Sorting must come before the cut, so that the rows dropped are the last in list order and not
  // whichever were loaded last.
  std::ranges::sort(list.bookings, listed_before);
  if (std::ssize(list.bookings) > filter.limit) list.bookings.resize(static_cast<std::size_t>(filter.limit));
  return list;
}

JsonObject booking_list_json(const BookingList& list, UnixTime now) {
  // One `now` serves every row, so all holds are judged at the same moment.
  const auto row_json = [now](const Booking& booking) { return list_row_json(booking, now); };
  return {{"bookings", json_array(list.bookings, row_json)}, {"total", list.total}};
}

}  // namespace vendalune
