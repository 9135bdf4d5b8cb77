/*
 * Decides whether lines may occupy their units. Submitted lines are parsed one at a time and
 * tested against the units on offer, the guest's gender, the lines accepted before them and the
 * stored live bookings, and the first failure ends the check. A booking that is to be live again
 * has its stored lines put through the same sale and occupancy tests, but not the gender test.
 */
#include "bookings/line_checks.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/fields.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_LINES = 50;

/// What the property has for sale, read once for all the lines of a check.
struct Offer {
  UnitCatalogue units;
  bool hostel_mode = false;
};

Result<Offer> load_offer(Db& db) {
  TRY_ASSIGN(UnitCatalogue units, unit_catalogue(db));
  TRY_ASSIGN(const Settings settings, load_settings(db));
  return Offer{.units = std::move(units), .hostel_mode = hostel_mode_on(settings)};
}

Result<CatalogueUnit> find_unit(std::size_t index, const Offer& offer, std::string_view key) {
  const auto unit = std::ranges::find(offer.units, key, &CatalogueUnit::key);
  if (unit == offer.units.end()) return invalid_line(index, "unit");
  return *unit;
}

// A bed while hostel mode is off is a bad request, whether or not the bed is sellable; a unit that
// exists but is not for sale is a conflict.
Result<void> check_on_sale(std::size_t index, const Offer& offer, const CatalogueUnit& unit) {
  if (unit.is_bed() && !offer.hostel_mode) return refuse(HttpStatus::BadRequest, "hostel_mode_off", {{"line", index}});
  if (!unit.sellable) return refuse(HttpStatus::Conflict, "not_sellable", {{"line", index}, {"unit", unit.key()}});
  return {};
}

/// Reads every line of the unit's room that arrives before this one departs, through the index on (room_id, arrive),
/// with no lower bound: whatever another program stored, and however long, a line that overlaps is found. It runs
/// inside the write transaction, so nobody can store one between this check and the write.
///
/// A whole room is bed 0 here, so that a whole-room line stored by hand with bed 0 instead of NULL blocks its room too.
Result<void> check_not_taken(Db& db, std::size_t index, const ValidLine& line, std::optional<BookingId> own_id,
                             UnixTime now) {
  // The departure day is free for the next guest: a stored line from the 10th to the 12th does not
  // meet one that arrives on the 12th or departs on the 10th. `IS NOT` matters when `own_id` is
  // null: it is then true of every booking, whereas `<>` would give NULL and find no clash at all.
  // `now` is bound last, for the placeholder in LIVE_BOOKING.
  const std::string sql = fmt::format(R"(
      SELECT b.code FROM booking_lines l JOIN bookings b ON b.id = l.booking_id
      WHERE l.room_id = ? AND COALESCE(l.bed_id, 0) = ? AND l.arrive < ? AND l.depart > ? AND b.id IS NOT ? AND {}
      ORDER BY b.id LIMIT 1)",
                                      LIVE_BOOKING);
  const BedId bed_or_room = line.unit.bed_id.value_or(0);
  TRY_ASSIGN(const auto holder,
             db_first_row(db, sql, {line.unit.room_id, bed_or_room, line.depart, line.arrive, own_id, now}));
  if (!holder) return {};
  return refuse(HttpStatus::Conflict, "taken", {{"line", index}, {"unit", line.unit.key()}, {"code", holder->text(0)}});
}

std::optional<std::int64_t> as_guest_count(const Json& value, const CatalogueUnit& unit) {
  // A count left out becomes the unit's base guests, or 1 for a bed. One that is given must lie
  // within the unit's maximum, and is never cut down to fit.
  if (value.is_null()) return unit.is_bed() ? 1 : unit.base_guests;
  return integer_between(1, unit.is_bed() ? 1 : unit.max_guests)(value);
}

Result<ValidLine> read_line(std::size_t index, const Json& value, const Offer& offer) {
  const JsonObject* line = value.if_object();
  if (!line) return invalid_line(index, "unit");
  const auto text = [&](std::string_view key) { return as_text(member(*line, key)).value_or(""); };

  TRY_ASSIGN(const CatalogueUnit unit, find_unit(index, offer, text("unit")));
  TRY_ASSIGN(const DayNumber arrive, or_else(date_to_day(text("arrive")), invalid_line(index, "arrive")));
  // The departure is judged against the arrival, so the arrival must be read first.
  TRY_ASSIGN(const DayNumber depart, or_else(departure_after(arrive)(text("depart")), invalid_line(index, "depart")));
  TRY(check_on_sale(index, offer, unit));
  TRY_ASSIGN(const auto guests, or_else(as_guest_count(member(*line, "guests"), unit), invalid_line(index, "guests")));
  return ValidLine{.unit = unit, .arrive = day_to_date(arrive), .depart = day_to_date(depart), .guests = guests};
}

}  // namespace

Result<std::vector<ValidLine>> check_lines(Db& db, const Json& lines, GuestGender gender,
                                           std::optional<BookingId> own_id, UnixTime now) {
  const JsonArray* values = lines.if_array();
  if (!values || values->empty() || values->size() > MAX_LINES) return invalid_field("lines");
  TRY_ASSIGN(const Offer offer, load_offer(db));

  std::vector<ValidLine> accepted;
  for (const Json& value : *values) {
    // Each earlier line was either accepted or ended the check, so the size is also the position
    // in the body.
    const std::size_t index = accepted.size();
    TRY_ASSIGN(ValidLine line, read_line(index, value, offer));
    TRY(check_dorm_gender(index, line.unit, gender));
    // Lines of the same body are not stored yet, so `check_not_taken` cannot see them and they are
    // compared here. The same unit may appear twice as long as the dates do not overlap.
    const auto clashes = [&](const ValidLine& earlier) {
      return earlier.unit.key() == line.unit.key() && earlier.overlaps(line.arrive, line.depart);
    };
    if (std::ranges::any_of(accepted, clashes)) return invalid_line(index, "unit");
    TRY(check_not_taken(db, index, line, own_id, now));
    accepted.push_back(std::move(line));
  }
  return accepted;
}

Result<void> recheck_booking_lines(Db& db, const Booking& booking, UnixTime now) {
  // A booking without lines occupies nothing, so it cannot be made live again.
  if (booking.lines.empty()) return invalid_field("lines");
  TRY_ASSIGN(const Offer offer, load_offer(db));
  for (std::size_t index = 0; index < booking.lines.size(); ++index) {
    const BookingLine& line = booking.lines[index];
    // The unit is looked up in the current catalogue, so one that is no longer in it is refused as
    // an invalid line.
    TRY_ASSIGN(const CatalogueUnit unit, find_unit(index, offer, line.unit.key()));
    TRY(check_on_sale(index, offer, unit));
    // The booking's own id is passed, so its stored lines do not clash with themselves.
    TRY(check_not_taken(db, index, line, booking.id, now));
  }
  return {};
}

Result<void> check_dorm_gender(std::size_t index, const CatalogueUnit& unit, GuestGender gender) {
  // The two genders are different enums, so they are compared by name. A guest whose gender name
  // is not exactly the dorm's is refused; whole rooms and mixed dorms take anyone.
  if (!unit.is_bed() || unit.gender == RoomGender::Mixed || name_of(unit.gender) == name_of(gender)) return {};
  return refuse(HttpStatus::BadRequest, "gender_room", {{"line", index}, {"unit", unit.key()}});
}

Failure invalid_line(std::size_t index, std::string_view key) {
  return refuse(HttpStatus::BadRequest, "invalid", {{"field", "lines"}, {"line", index}, {"key", key}});
}

}  // namespace vendalune
