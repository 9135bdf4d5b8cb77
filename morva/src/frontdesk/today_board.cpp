/*
 * Builds the front desk's lists for one day: arrivals, departures, guests in the house, and
 * tomorrow's arrivals. One query loads the bookings for all four, and `cards_where` picks for each
 * list the lines that belong on it, so a booking can appear on several lists with different lines.
 * The cards are then ordered, counted and turned into JSON. They point into the loaded bookings,
 * which must outlive them unmoved.
 */
#include "frontdesk/today_board.h"

#include <algorithm>
#include <functional>

#include "base/text.h"
#include "base/unicode.h"
#include "bookings/store.h"
#include "frontdesk/unit_order.h"
#include "frontdesk/unit_state.h"

namespace vendalune {
namespace {

constexpr std::size_t PHONE_DIGITS_SHOWN = 4;
constexpr std::size_t SHORT_NOTE_LENGTH = 60;

/// A booking on one list.
struct TodayCard {
  // A blank time counts as none. The view leads into the booking's own text.
  std::optional<std::string_view> eta() const {
    if (!booking->eta || trim(*booking->eta).empty()) return std::nullopt;
    return *booking->eta;
  }

  // Borrowed from the vector given to `cards_where`.
  const Booking* booking;
  /// Those that belong on the list, in the order of their units. Never empty.
  std::vector<BookingLine> lines;
};

using TodayCards = std::vector<TodayCard>;

bool unit_comes_before(const BookingLine& a, const BookingLine& b) {
  return std::is_lt(compare_unit_names(a.unit, b.unit));
}

bool card_comes_before(const TodayCard& a, const TodayCard& b) {
  const auto by_unit = compare_unit_names(a.lines.front().unit, b.lines.front().unit);
  // Bookings whose first units compare equal are ordered by code, which keeps the list steady
  // between loads.
  return std::is_neq(by_unit) ? std::is_lt(by_unit) : code_less(a.booking->code, b.booking->code);
}

TodayCards cards_where(const std::vector<Booking>& bookings, const std::function<bool(const BookingLine&)>& belongs) {
  TodayCards cards;
  for (const Booking& booking : bookings) {
    TodayCard card{&booking};
    std::ranges::copy_if(booking.lines, std::back_inserter(card.lines), belongs);
    // The lines must be in order before the cards are sorted, since `card_comes_before` compares
    // each card's first line.
    std::ranges::stable_sort(card.lines, unit_comes_before);
    // Dropping cards without lines is what makes `lines.front()` valid in that comparison.
    if (!card.lines.empty()) cards.push_back(std::move(card));
  }
  std::ranges::sort(cards, card_comes_before);
  return cards;
}

/// The earliest first, and last those who have not said when they come.
TodayCards by_arrival_time(TodayCards cards) {
  // false sorts before true, so "14:00" gives (false, "14:00") and comes ahead of a card without a
  // time, (true, nullopt). Comparing the times alone would put nullopt first. The stable sort
  // keeps the unit order among equal times.
  std::ranges::stable_sort(cards, {}, [](const TodayCard& card) { return std::pair(!card.eta(), card.eta()); });
  return cards;
}

/// The cards on which every line has the mark.
std::int64_t count_done(const TodayCards& cards, std::optional<UnixTime> BookingLine::*mark) {
  // A booking of two rooms with only one checked in does not count as arrived. `mark` selects
  // which timestamp is tested.
  return std::ranges::count_if(cards, [mark](const TodayCard& card) {
    return std::ranges::all_of(card.lines, [mark](const BookingLine& line) { return (line.*mark).has_value(); });
  });
}

JsonObject today_unit_json(const BookingLine& line, const UnitStates& states) {
  const UnitState condition = states.of(line.unit.key());
  return {{"line_id", line.id},
          {"unit", line.unit.key()},
          {"room", line.unit.room},
          {"bed", json_or_null(line.unit.bed)},
          {"checked_in_at", json_or_null(line.checked_in_at)},
          {"checked_out_at", json_or_null(line.checked_out_at)},
          {"state", name_of(condition.state)},
          {"repair", condition.repair}};
}

JsonObject today_card_json(const TodayCard& card, const UnitStates& states, std::string_view late_after) {
  const Booking& booking = *card.booking;
  const auto eta = card.eta();
  std::int64_t guests = 0;
  // Sums this list's lines only, so a booking with lines on different days can show a different
  // number on each list.
  for (const BookingLine& line : card.lines) guests += line.guests;
  // "late" has three values: true, false, or the text "unknown" without a time. An arrival exactly
  // at the limit is not late. The times are compared as text, so both need the same zero-padded
  // form: "9:00" would sort after "18:00".
  return {{"booking_id", booking.id},
          {"code", booking.code},
          {"status", name_of(booking.status)},
          {"stay", name_of(booking.stay())},
          {"name", booking.guest_name},
          {"phone_last4", last_digits(booking.guest_phone, PHONE_DIGITS_SHOWN)},
          {"eta", json_or_null(eta)},
          {"late", eta ? Json(*eta > late_after) : Json("unknown")},
          {"guests", guests},
          {"units", json_array(card.lines, [&](const BookingLine& line) { return today_unit_json(line, states); })},
          {"vehicle", booking.vehicle},
          {"note_short", first_chars(booking.note, SHORT_NOTE_LENGTH)}};
}

}  // namespace

Result<JsonObject> build_today_board(Db& db, DayNumber day, UnixTime now) {
  const std::string date = day_to_date(day);
  const std::string next_date = day_to_date(day + 1);
  TRY_ASSIGN(const Settings settings, load_settings(db));
  TRY_ASSIGN(const UnitStates states, load_unit_states(db));
  // Wide enough for all four lists: for the 10th it takes lines that leave on the 10th or later
  // and arrive by the 11th. So a stay from the 8th to the 10th is there for departures, and one
  // from the 11th for tomorrow.
  TRY_ASSIGN(const auto bookings,
             live_bookings_with_line(db, "l.depart >= ? AND l.arrive <= ?", {date, next_date}, day, now));

  // Chosen by date alone, so guests already checked in stay on the list, and the "arrived" count
  // can be set against its size. Departures work the same way.
  const auto arrivals = by_arrival_time(cards_where(bookings, [&](const auto& line) { return line.arrive == date; }));
  const auto departures = cards_where(bookings, [&](const auto& line) { return line.depart == date; });
  const auto in_house = cards_where(
      bookings, [&](const auto& line) { return line.stay() == StayState::InHouse && line.overlaps(date, next_date); });
  const auto tomorrow = cards_where(bookings, [&](const auto& line) { return line.arrive == next_date; });

  // A view, so `settings` has to live until the cards are written.
  const std::string_view late_after = settings.text("late_arrival_after");
  const auto card_json = [&](const TodayCard& card) { return today_card_json(card, states, late_after); };
  // The counts are of cards, thus of bookings and not of units or guests: one booking with three
  // rooms arriving adds 1.
  return JsonObject{{"date", date},
                    {"late_after", late_after},
                    {"arrivals", json_array(arrivals, card_json)},
                    {"departures", json_array(departures, card_json)},
                    {"in_house", json_array(in_house, card_json)},
                    {"tomorrow", json_array(tomorrow, card_json)},
                    {"counts", JsonObject{{"arrivals", arrivals.size()},
                                          {"arrived", count_done(arrivals, &BookingLine::checked_in_at)},
                                          {"departures", departures.size()},
                                          {"departed", count_done(departures, &BookingLine::checked_out_at)},
                                          {"in_house", in_house.size()},
                                          {"tomorrow", tomorrow.size()}}}};
}

}  // namespace vendalune
