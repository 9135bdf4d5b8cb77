/*
 * Builds the calendar: the units, and the blocks that lie on them over a span of days. The
 * bookings are loaded whole, their lines are laid out as sorted blocks, and the view then decides
 * how much of each block is sent. The blocks only point into the loaded bookings, so these must
 * stay alive and unmoved until the JSON is built.
 */
#include "bookings/calendar.h"

#include <algorithm>
#include <unordered_map>

#include "bookings/store.h"

namespace vendalune {
namespace {

constexpr std::int64_t MAX_DAYS = 62;

// Borrows its booking and line. The position is an index into the catalogue, or the catalogue's
// size for a unit that is not in it.
struct CalendarBlock {
  std::size_t unit_position = 0;
  const Booking* booking = nullptr;
  const BookingLine* line = nullptr;
};

std::vector<CalendarBlock> lay_out_blocks(const UnitCatalogue& units, const std::vector<Booking>& bookings,
                                          std::string_view from, std::string_view to) {
  std::unordered_map<UnitKey, std::size_t> positions;
  for (std::size_t index = 0; index < units.size(); ++index) positions[units[index].key()] = index;

  std::vector<CalendarBlock> blocks;
  for (const Booking& booking : bookings) {
    for (const BookingLine& line : booking.lines) {
      // A booking can have lines outside the span beside the one that brought it here, so each
      // line is tested for itself.
      if (!line.overlaps(from, to)) continue;
      const auto position = positions.find(line.unit.key());
      // A unit missing from the catalogue keeps its block, which sorts after those of all the
      // known units.
      blocks.push_back({position != positions.end() ? position->second : units.size(), &booking, &line});
    }
  }
  // The sort is not stable, so the line's id settles the order of blocks with the same unit and
  // arrival.
  std::ranges::sort(blocks, {}, [](const CalendarBlock& block) {
    return std::tie(block.unit_position, block.line->arrive, block.line->id);
  });
  return blocks;
}

JsonObject desk_block_json(const Booking& booking, const BookingLine& line) {
  return {{"booking_id", booking.id},
          {"code", booking.code},
          {"status", name_of(booking.status)},
          {"unit", line.unit.key()},
          {"arrive", line.arrive},
          {"depart", line.depart},
          {"guests", line.guests},
          {"name", booking.guest_name},
          {"source", name_of(booking.source)},
          {"channel", json_or_null(booking.channel)},
          {"checked_in_at", json_or_null(line.checked_in_at)},
          {"checked_out_at", json_or_null(line.checked_out_at)}};
}

// Whatever is added here reaches the cleaners. Name, code, source and channel stay out, and so
// does the booking's id.
JsonObject cleaner_block_json(const Booking& booking, const BookingLine& line) {
  return {{"unit", line.unit.key()},
          {"arrive", line.arrive},
          {"depart", line.depart},
          {"guests", line.guests},
          {"status", name_of(booking.status)}};
}

JsonObject block_json(const CalendarBlock& block, CalendarView view) {
  JsonObject json = view == CalendarView::Desk ? desk_block_json(*block.booking, *block.line)
                                               : cleaner_block_json(*block.booking, *block.line);
  // "stay" speaks of the whole booking, "in" and "out" of this line alone, and the two can differ
  // when a booking has several lines. The flags are left out rather than sent as false. This part
  // goes to both views.
  json["stay"] = name_of(block.booking->stay());
  if (block.line->stay() == StayState::InHouse) json["in"] = true;
  if (block.line->stay() == StayState::Departed) json["out"] = true;
  return json;
}

}  // namespace

Result<JsonObject> calendar_timeline(Db& db, const QueryParams& params, CalendarView view, UnixTime now) {
  TRY_ASSIGN(const DayNumber first_day, require_param(params, "from", date_to_day));
  TRY_ASSIGN(const std::int64_t days, require_param(params, "days", count_between(1, MAX_DAYS)));
  const std::string from = day_to_date(first_day);
  // The first day after the span: 3 days from 30 March give 2 April, and the last night shown is
  // that of 1 April.
  const std::string to = day_to_date(first_day + days);

  TRY_ASSIGN(const UnitCatalogue units, unit_catalogue(db));
  TRY_ASSIGN(const auto bookings,
             live_bookings_with_line(db, "l.depart > ? AND l.arrive < ?", {from, to}, first_day, now));
  const auto blocks = lay_out_blocks(units, bookings, from, to);
  return JsonObject{
      {"from", from},
      {"days", days},
      {"units", json_array(units, unit_json)},
      {"blocks", json_array(blocks, [&](const CalendarBlock& block) { return block_json(block, view); })}};
}

}  // namespace vendalune
