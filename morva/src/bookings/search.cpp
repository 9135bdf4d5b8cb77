#include "bookings/search.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

#include "base/case_folding.h"
#include "base/text.h"
#include "base/unicode.h"
#include "bookings/line_window.h"

namespace vendalune {
namespace {

using enum BookingStatus;

/// Fewer digits would be found in nearly every phone number.
constexpr std::size_t MIN_PHONE_DIGITS = 3;
constexpr std::size_t MOST_LOOKUPS = 15'000;

/// A search text in the forms that it is looked for in. SQLite's own matching knows the case of ASCII letters only.
class Search {
 public:
  Search(std::string_view text, std::optional<BookingId> with_that_code)
      : with_that_code_(with_that_code), lower_(to_lower(text)), digits_(digit_text(text)) {}

  /// What it needs of a booking.
  std::string columns() const {
    if (lower_.empty()) return "id";
    return fmt::format("id, guest_name, guest_email, channel_ref{}", tries_phones() ? ", guest_phone" : "");
  }

  /// The empty text matches every row. The texts are matched where they lie, and lowered only where they could
  /// match.
  bool matches(const RowView& row) const {
    return lower_.empty() || row.integer(0) == with_that_code_ || is_in(row.text(1)) || is_in(row.text(2)) ||
           is_in(row.text(3)) || (tries_phones() && contains(digit_text(row.text(4)), digits_));
  }

 private:
  /// As if the three texts were the lines of one, which no line break could be found in.
  bool is_in(std::string_view text) const {
    return !spans_lines_ && (contains(text, lower_) || (has_cased_letter_ && folded_.is_in(text)));
  }

  bool tries_phones() const { return digits_.size() >= MIN_PHONE_DIGITS; }

  std::optional<BookingId> with_that_code_;
  std::string lower_;
  std::string digits_;
  bool spans_lines_ = contains(lower_, "\n");
  LoweredText folded_{lower_};
  /// Digits, and scripts without capitals, are found as they stand. The dot above is half of a lowered "İ".
  bool has_cased_letter_ = to_upper(lower_) != lower_ || contains(lower_, "\u0307");
};

Result<Search> prepare_search(Db& db, std::string_view text) {
  const std::string_view code = text.substr(std::min(text.find_first_not_of('#'), text.size()));
  TRY_ASSIGN(const auto row, db_first_row(db, "SELECT id FROM bookings WHERE code = ?", {code}));
  return Search(text, row ? row->optional_integer(0) : std::nullopt);
}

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
  TRY_ASSIGN(const Search search, prepare_search(db, filter.search));
  std::string sql = fmt::format("SELECT {} FROM bookings WHERE 1", search.columns());
  SqlParams params;
  // Cheaper for each row than IN, and free when every status is wanted.
  for (const BookingStatus status : {Confirmed, Hold, Cancelled, NoShow}) {
    if (std::ranges::count(filter.statuses, status) > 0) continue;
    sql += " AND status <> ?";
    params.emplace_back(status);
  }
  const std::string from = filter.from ? day_to_date(*filter.from) : "0000-01-01";
  const std::string to = filter.to ? day_to_date(*filter.to) : "9999-12-31";
  const auto scan = [&](std::string_view lines) -> Result<Matches> {
    const std::string query =
        lines.empty() ? sql : fmt::format("{} AND id IN (SELECT booking_id FROM booking_lines l WHERE {})", sql, lines);
    Matches matches;
    TRY(db_scan(db, query + " ORDER BY id", params, [&](const RowView& row) {
      if (search.matches(row)) matches.push_back({.id = row.integer(0)});
    }));
    return matches;
  };
  if (!filter.from && !filter.to) return scan("");
  params.insert(params.end(), {from, to});
  if (!filter.from) return scan("l.depart > ? AND l.arrive < ?");
  return read_lines_departing_from(db, *filter.from, [&](const std::string& earliest) {
    return scan("l.depart > ? AND l.arrive < ? AND " + lines_arriving_from(earliest));
  });
}

/// The lines of the matches. Beyond some number, reading past the others' lines is faster than looking up each
/// booking, and faster still in the order in which they are stored than in that of an index.
std::string lines_of(const Matches& matches) {
  if (matches.size() > MOST_LOOKUPS) return "SELECT booking_id, arrive FROM booking_lines NOT INDEXED";
  return fmt::format("SELECT booking_id, arrive FROM booking_lines WHERE booking_id IN ({})",
                     fmt::join(ids_of(matches), ","));
}

Result<void> add_first_nights(Db& db, Matches& matches) {
  return db_scan(db, lines_of(matches), {}, [&](const RowView& row) {
    const auto match = std::ranges::lower_bound(matches, row.integer(0), {}, &Match::id);
    if (match == matches.end() || match->id != row.integer(0)) return;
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
