#include "bookings/search.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

/// Fewer digits would be found in nearly every phone number.
constexpr std::size_t MIN_PHONE_DIGITS = 3;
constexpr std::size_t MOST_LOOKUPS = 2000;

/// A search text in the forms that it is looked for in. SQLite's own matching knows the case of ASCII letters only.
class Search {
 public:
  explicit Search(std::string_view text)
      : code_(text.substr(std::min(text.find_first_not_of('#'), text.size()))),
        lower_(to_lower(text)),
        digits_(digit_text(text)) {}

  /// What it needs of a booking, the id first. Reading the cells is most of what a search costs.
  std::string_view columns() const {
    if (lower_.empty()) return "id";
    return tries_phones() ? "id, code, guest_name, guest_email, channel_ref, guest_phone"
                          : "id, code, guest_name, guest_email, channel_ref";
  }

  /// The empty text matches every row.
  bool matches(const Row& row) const {
    const auto has_text = [&](std::size_t column) { return contains(to_lower(row.text(column)), lower_); };
    return lower_.empty() || row.text(1) == code_ || has_text(2) || has_text(3) || has_text(4) ||
           (tries_phones() && contains(digit_text(row.text(5)), digits_));
  }

 private:
  bool tries_phones() const { return digits_.size() >= MIN_PHONE_DIGITS; }

  std::string code_;
  std::string lower_;
  std::string digits_;
};

/// Sorts before every day.
constexpr DayNumber NO_LINES = -1;

struct Match {
  BookingId id = 0;
  DayNumber first_night = NO_LINES;
};

/// There can be as many as there are bookings, and a vector would need twice their room while it grows.
using Matches = std::deque<Match>;

std::vector<BookingId> ids_of(const Matches& matches) {
  std::vector<BookingId> ids(matches.size());
  std::ranges::transform(matches, ids.begin(), &Match::id);
  return ids;
}

/// By id, and still without their first nights.
Result<Matches> find_matches(Db& db, const BookingFilter& filter) {
  const Search search(filter.search);
  std::string sql = fmt::format("SELECT {} FROM bookings WHERE status IN ({})", search.columns(),
                                fmt::join(std::vector(filter.statuses.size(), '?'), ","));
  SqlParams params(filter.statuses.begin(), filter.statuses.end());
  const std::string from = filter.from ? day_to_date(*filter.from) : "0000-01-01";
  const std::string to = filter.to ? day_to_date(*filter.to) : "9999-12-31";
  if (filter.from || filter.to) {
    sql += " AND id IN (SELECT booking_id FROM booking_lines WHERE depart > ? AND arrive < ?)";
    params.insert(params.end(), {from, to});
  }

  Matches matches;
  TRY(db_for_each(db, sql + " ORDER BY id", params, [&](const Row& row) {
    if (search.matches(row)) matches.push_back({.id = row.integer(0)});
  }));
  return matches;
}

/// A condition that the lines of all the matches meet. Beyond some number, reading past the others' lines is faster
/// than looking up each booking.
std::string lines_of(const Matches& matches) {
  if (matches.size() > MOST_LOOKUPS) {
    return fmt::format("booking_id BETWEEN {} AND {}", matches.front().id, matches.back().id);
  }
  return fmt::format("booking_id IN ({})", fmt::join(ids_of(matches), ","));
}

Result<void> add_first_nights(Db& db, Matches& matches) {
  const std::string sql =
      fmt::format("SELECT booking_id, arrive FROM booking_lines WHERE {} ORDER BY 1", lines_of(matches));
  auto match = matches.begin();
  return db_for_each(db, sql, {}, [&](const Row& row) {
    const BookingId id = row.integer(0);
    while (match->id < id) ++match;
    if (match->id != id) return;
    const DayNumber arrive = stored_day(row.text(1));
    if (match->first_night == NO_LINES || arrive < match->first_night) match->first_night = arrive;
  });
}

std::vector<BookingId> earliest_ids(Matches matches, std::int64_t count) {
  const auto last = matches.begin() + std::min<std::int64_t>(count, std::ssize(matches)) - 1;
  std::ranges::nth_element(matches, last, {}, &Match::first_night);
  std::erase_if(matches, [latest = last->first_night](const Match& match) { return match.first_night > latest; });
  return ids_of(matches);
}

}  // namespace

Result<Shortlist> shortlist_bookings(Db& db, const BookingFilter& filter) {
  TRY_ASSIGN(auto matches, find_matches(db, filter));
  if (matches.empty()) return Shortlist();
  TRY(add_first_nights(db, matches));
  return Shortlist{.total = std::ssize(matches), .ids = earliest_ids(std::move(matches), filter.limit)};
}

}  // namespace vendalune
