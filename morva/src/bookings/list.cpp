#include "bookings/list.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "base/unicode.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_SEARCH_LENGTH = 100;
constexpr std::int64_t MAX_ROWS = 200;
/// Fewer digits would be found in nearly every phone number.
constexpr std::size_t MIN_PHONE_DIGITS = 3;

std::optional<std::string> parse_search(std::string_view text) {
  text = trim(text);
  if (character_count(text) > MAX_SEARCH_LENGTH) return std::nullopt;
  return std::string(text);
}

std::optional<std::vector<BookingStatus>> parse_statuses(std::string_view text) {
  using enum BookingStatus;
  if (text == "active") return std::vector{Hold, Confirmed};
  if (text == "all") return std::vector{Hold, Confirmed, Cancelled, NoShow};
  const auto status = parse_enum<BookingStatus>(text);
  if (!status) return std::nullopt;
  return std::vector{*status};
}

/// A search text in the forms that it is looked for in. SQLite's own matching knows the case of ASCII letters only.
class Search {
 public:
  explicit Search(std::string_view text)
      : code_(text.substr(std::min(text.find_first_not_of('#'), text.size()))),
        lower_(to_lower(text)),
        digits_(digit_text(text)) {}

  /// For a row of `for_each_candidate`.
  bool matches(const Row& row) const {
    const auto has_text = [&](std::size_t column) { return contains(to_lower(row.text(column)), lower_); };
    return lower_.empty() || row.text(2) == code_ || has_text(3) || has_text(4) || has_text(5) ||
           (digits_.size() >= MIN_PHONE_DIGITS && contains(digit_text(row.text(6)), digits_));
  }

 private:
  std::string code_;
  std::string lower_;
  std::string digits_;
};

/// The bookings that pass the filter's statuses and dates.
Result<void> for_each_candidate(Db& db, const BookingFilter& filter, const std::function<void(const Row&)>& visit) {
  std::string sql = fmt::format(R"(
      SELECT id, (SELECT MIN(arrive) FROM booking_lines WHERE booking_id = b.id),
             code, guest_name, guest_email, channel_ref, guest_phone
      FROM bookings b WHERE status IN ({}))",
                                fmt::join(std::vector(filter.statuses.size(), '?'), ","));
  SqlParams params(filter.statuses.begin(), filter.statuses.end());

  const std::string from = filter.from ? day_to_date(*filter.from) : "0000-01-01";
  const std::string to = filter.to ? day_to_date(*filter.to) : "9999-12-31";
  if (filter.from || filter.to) {
    sql += " AND id IN (SELECT booking_id FROM booking_lines WHERE depart > ? AND arrive < ?)";
    params.insert(params.end(), {from, to});
  }
  return db_for_each(db, sql, params, visit);
}

struct Match {
  bool operator<(const Match& other) const {
    return arrive != other.arrive ? arrive < other.arrive : code_less(code, other.code);
  }

  BookingId id = 0;
  std::string arrive;
  std::string code;
};

JsonObject list_row_json(const Booking& booking, UnixTime now) {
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
  TRY(read_param(params, "limit", filter.limit, count_between(1, MAX_ROWS)));
  return filter;
}

Result<BookingList> booking_list(Db& db, const BookingFilter& filter) {
  const Search search(filter.search);
  BookingList list;
  std::set<Match> first;
  TRY(for_each_candidate(db, filter, [&](const Row& row) {
    if (!search.matches(row)) return;
    ++list.total;
    first.insert({.id = row.integer(0), .arrive = row.text(1), .code = row.text(2)});
    if (std::ssize(first) > filter.limit) first.erase(std::prev(first.end()));
  }));

  std::vector<BookingId> ids(first.size());
  std::ranges::transform(first, ids.begin(), &Match::id);
  TRY_ASSIGN(list.bookings, load_bookings(db, ids));
  return list;
}

JsonObject booking_list_json(const BookingList& list, UnixTime now) {
  const auto row_json = [now](const Booking& booking) { return list_row_json(booking, now); };
  return {{"bookings", json_array(list.bookings, row_json)}, {"total", list.total}};
}

}  // namespace vendalune
