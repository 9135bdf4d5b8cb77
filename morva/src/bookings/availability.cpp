/*
 * Tells which units are free over a range of nights. One query gathers the lines of live bookings
 * that touch the range into a map from unit to booking code, and then each unit of the catalogue
 * is looked up in that map. The arrival is read first, because the departure is judged against it.
 */
#include "bookings/availability.h"

#include <fmt/core.h>

#include <unordered_map>

#include "bookings/line_window.h"

namespace vendalune {
namespace {

/// The code of the booking that arrives first, for each unit that is taken.
using Occupancy = std::unordered_map<UnitKey, std::string>;

Result<Occupancy> load_occupancy(Db& db, DayNumber arrive, std::string_view from, std::string_view to,
                                 std::optional<BookingId> excluded, UnixTime now) {
  return read_lines_departing_from(db, arrive, [&](const std::string& earliest) -> Result<Occupancy> {
    // The day of departure is not a night: for 10 to 12 May, a line that departs on the 10th or
    // arrives on the 12th takes nothing. With nothing excluded the id is compared with null, and
    // IS NOT then holds for every booking, where <> would drop them all.
    const std::string sql = fmt::format(R"(
        SELECT l.room_id, l.bed_id, b.code FROM booking_lines l JOIN bookings b ON b.id = l.booking_id
        WHERE l.depart > ? AND l.arrive < ? AND {} AND b.id IS NOT ? AND {} ORDER BY l.arrive, b.id)",
                                        lines_arriving_from(earliest), LIVE_BOOKING);
    Occupancy occupancy;
    TRY(db_for_each(db, sql, {from, to, excluded, now}, [&](const Row& row) {
      // The rows come in the order of arrival and try_emplace keeps the first code, so a later
      // booking of the same unit does not replace it.
      occupancy.try_emplace(unit_key(row.integer(0), row.optional_integer(1)), row.text(2));
    }));
    return occupancy;
  });
}

JsonObject entry_json(const CatalogueUnit& unit, const Occupancy& occupancy) {
  const auto holder = occupancy.find(unit.key());
  const bool taken = holder != occupancy.end();
  JsonObject entry = unit_json(unit);
  entry["base_guests"] = unit.base_guests;
  entry["max_guests"] = unit.max_guests;
  // A unit that cannot be sold is not free even when "taken_by" is null.
  entry["free"] = unit.sellable && !taken;
  entry["taken_by"] = taken ? Json(holder->second) : Json(nullptr);
  return entry;
}

}  // namespace

Result<JsonObject> availability(Db& db, const QueryParams& params, UnixTime now) {
  TRY_ASSIGN(const DayNumber arrive, require_param(params, "from", date_to_day));
  TRY_ASSIGN(const DayNumber depart, require_param(params, "to", departure_after(arrive)));
  std::optional<BookingId> excluded;
  // Left empty when the parameter is absent, which excludes no booking.
  TRY(read_param(params, "exclude", excluded, parse_id));

  const std::string from = day_to_date(arrive);
  const std::string to = day_to_date(depart);
  TRY_ASSIGN(const Occupancy occupancy, load_occupancy(db, arrive, from, to, excluded, now));
  TRY_ASSIGN(const UnitCatalogue units, unit_catalogue(db));
  const auto to_entry = [&](const CatalogueUnit& unit) { return entry_json(unit, occupancy); };
  return JsonObject{{"from", from}, {"to", to}, {"units", json_array(units, to_entry)}};
}

}  // namespace vendalune
