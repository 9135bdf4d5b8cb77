/*
 * Works out the facts that the pieces of a booking's page share, so that each rule stands in one
 * place. The constructor fixes the stay state and the day counts from the booking's own "now"; the
 * methods derive from them the next action, the open folds and the common phrases. Nothing changes
 * after construction, so the pieces may ask in any order and get the same answers.
 */
#include "bookpages/detail_view.h"

#include <algorithm>

#include "bookpages/frame.h"

namespace vendalune {
namespace {

// Counts whole days, not hours: a date on day 100 seen on day 98 gives 2, and a past date gives a
// negative number. A date that cannot be read gives nothing.
std::optional<DayNumber> days_until(std::string_view date, UnixTime now) {
  const auto day = date_to_day(date);
  return day ? std::optional(*day - day_of(now)) : std::nullopt;
}

// Today counts as come, and an unknown date does not, so nothing is suggested on the strength of a
// missing date.
bool has_come(std::optional<DayNumber> days_to_go) {
  return days_to_go && *days_to_go <= 0;
}

}  // namespace

DetailView::DetailView(Lang page_lang, const BookingDetail& detail)
    : lang(page_lang),
      booking(detail),
      stay(detail.stay()),
      days_to_arrival(days_until(detail.arrive(), detail.now)),
      days_to_departure(days_until(detail.depart(), detail.now)) {}

std::int64_t DetailView::total_guests() const {
  std::int64_t total = 0;
  for (const BookingLine& line : booking.lines) total += line.guests;
  return total;
}

// Keeps the order of the booking's lines.
std::vector<LineId> DetailView::lines_in(StayState state) const {
  std::vector<LineId> ids;
  for (const BookingLine& line : booking.lines) {
    if (line.stay() == state) ids.push_back(line.id);
  }
  return ids;
}

PrimaryAction DetailView::primary_action() const {
  if (is_hold()) return PrimaryAction::ConfirmHold;
  if (!is_confirmed()) return PrimaryAction::None;
  // Arrivals go before departures: if one line is still upcoming while another is in house on the
  // last day, check-in is suggested. The dates are the booking's first arrival and last departure,
  // not those of the single lines.
  if (has_come(days_to_arrival) && !lines_in(StayState::Upcoming).empty()) return PrimaryAction::CheckIn;
  if (has_come(days_to_departure) && !lines_in(StayState::InHouse).empty()) return PrimaryAction::CheckOut;
  return PrimaryAction::None;
}

// The first match wins. A booking that is over or called off opens its stay and log; one in house,
// its note and stay. On the day of arrival or later, the guest's full details open for check-in
// and the stay is folded. Before that, guest, note and stay are open.
OpenFolds DetailView::open_folds() const {
  if (!is_active() || stay == StayState::Departed) return {.stay = true, .log = true};
  if (stay == StayState::InHouse) return {.note = true, .stay = true};
  if (has_come(days_to_arrival)) return {.guest = true, .more_guest = true, .note = true};
  return {.guest = true, .note = true, .stay = true};
}

std::string DetailView::date(std::string_view stored) const {
  return format_date(stored, page_setting(booking.settings, "date_format"));
}

Html DetailView::date_range(std::string_view arrive, std::string_view depart) const {
  return html(R"(<span class="nw">{}</span> → <span class="nw">{}</span>)", date(arrive), date(depart));
}

Html DetailView::unit_label(const CatalogueUnit& unit) const {
  // Without a bed the room's name bypasses the catalogue text, so it has to be escaped here.
  return unit.bed ? text("cal_bed_fmt", {{"room", unit.room}, {"bed", *unit.bed}}) : html_escape(unit.room);
}

Html DetailView::source_text() const {
  if (booking.source == BookingSource::Channel) return html_escape(booking.channel.value_or(""));
  return text(fmt::format("src_{}", name_of(booking.source)));
}

Html DetailView::stay_summary() const {
  std::vector<Html> units;
  // Two lines in the same unit name it once.
  for (const BookingLine& line : booking.lines) append_once(units, unit_label(line.unit));
  // Both counts start from the same day, which cancels out: arrival in 2 days and departure in 5
  // make 3 nights. If either is unknown, the result is 0, and the limit below keeps it from going
  // negative.
  const DayNumber nights = days_to_arrival && days_to_departure ? *days_to_departure - *days_to_arrival : 0;
  return html("{} · {} → {} · {}", html_join(units, ", "), date(booking.arrive()), date(booking.depart()),
              text("book_nights_fmt", {{"n", std::max<DayNumber>(nights, 0)}}));
}

Html DetailView::button(std::string_view hook, std::string_view label_key, const Html& attributes) const {
  return html(R"( <button type="button" {}{}>{}</button>)", hook, attributes, text(label_key));
}

Html time_element(UnixTime time) {
  return html(R"(<time data-ts="{}">{}</time>)", time, format_utc_time(time));
}

void append_once(std::vector<Html>& labels, Html label) {
  // Compares the finished markup, so two labels that read the same count as one whatever they
  // stand for. The first one keeps its place.
  if (std::ranges::count(labels, label.markup(), &Html::markup) == 0) labels.push_back(std::move(label));
}

}  // namespace vendalune
