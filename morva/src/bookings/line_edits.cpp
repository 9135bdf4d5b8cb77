/*
 * Replaces the lines of a booking with the submitted ones. These are matched to stored lines by id
 * and checked; then stored lines that were not named are deleted, named ones updated and the
 * others inserted. The matches are pointers into the booking as first read, at the same indexes as
 * the checked lines, so that booking must stay alive and unchanged until all is stored. It is read
 * again at the end for the log.
 */
#include <algorithm>

#include "base/fields.h"
#include "bookings/changes.h"
#include "bookings/line_checks.h"
#include "bookings/line_window.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

/// For each submitted line, the stored line that it names; null for a new one.
using NamedLines = std::vector<const BookingLine*>;

Result<NamedLines> match_line_ids(const Booking& booking, const Json& lines) {
  NamedLines named;
  // Gives no names rather than a refusal: `check_lines` runs next and refuses such a body before
  // an empty list could cause every stored line to be deleted.
  if (!lines.is_array()) return named;
  for (const Json& line : lines.get_array()) {
    if (!line.is_object() || member(line.get_object(), "id").is_null()) {
      named.push_back(nullptr);
      continue;
    }
    const auto id = as_integer(member(line.get_object(), "id"));
    const auto stored = std::ranges::find(booking.lines, id.value_or(0), &BookingLine::id);
    // The search covers this booking only, so the id of another booking's line is refused, and so
    // is an id named twice, which would update one row from two lines.
    if (stored == booking.lines.end() || std::ranges::count(named, &*stored) > 0) {
      return invalid_line(named.size(), "id");
    }
    named.push_back(&*stored);
  }
  return named;
}

Failure refuse_begun_stay(const BookingLine& line, const JsonObject& which) {
  return refuse(HttpStatus::Conflict, line.checked_out_at ? "checked_out" : "checked_in", which);
}

/// A stay in progress can be lengthened, shortened or joined by more guests. One that is over stays as it was.
bool may_change(const BookingLine& stored, const ValidLine& wanted) {
  if (stored.stay() == StayState::Upcoming) return true;
  // Once the stay has begun, unit and arrival are fixed: a guest in house may go from 3 nights to
  // 5, but not to another room.
  if (stored.unit.key() != wanted.unit.key() || stored.arrive != wanted.arrive) return false;
  // A line that is over passes when submitted unchanged, so the booking's other lines can still be
  // edited beside it.
  return stored.stay() == StayState::InHouse || (stored.depart == wanted.depart && stored.guests == wanted.guests);
}

Result<void> delete_unnamed_lines(Db& db, const Booking& booking, const NamedLines& named) {
  for (const BookingLine& line : booking.lines) {
    if (std::ranges::count(named, &line) > 0) continue;
    // The refusal gives the stored id, since a line left out of the body has no index there.
    // Earlier rows may already be deleted by then, so the caller has to roll back on a failure.
    if (line.stay() != StayState::Upcoming) return refuse_begun_stay(line, {{"id", line.id}});
    TRY(db_execute(db, "DELETE FROM booking_lines WHERE id = ?", {line.id}));
  }
  return {};
}

Result<void> store_lines(Db& db, BookingId id, const std::vector<ValidLine>& lines, const NamedLines& named) {
  // Must precede the writes: if the longest known line has 7 nights and one of 10 is stored, a
  // reader that looks back only 7 would miss it.
  TRY(note_lines_to_store(db, lines));
  std::vector<ValidLine> added;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const ValidLine& line = lines[index];
    const BookingLine* stored = named[index];
    if (!stored) {
      added.push_back(line);
      continue;
    }
    if (!may_change(*stored, line)) return refuse_begun_stay(*stored, {{"line", index}});
    TRY(db_execute(db,
                   "UPDATE booking_lines SET room_id = ?, bed_id = ?, arrive = ?, depart = ?, guests = ? WHERE id = ?",
                   {line.unit.room_id, line.unit.bed_id, line.arrive, line.depart, line.guests, stored->id}));
  }
  // Inserted after the updates, in the order in which they were submitted.
  return insert_booking_lines(db, id, added);
}

/// With the names of the day, so that the log still reads right after a room has been renamed.
JsonArray booking_lines_view(const Booking& booking) {
  return json_array(booking.lines, [](const BookingLine& line) {
    return JsonObject{{"unit", line.unit.key()}, {"room", line.unit.room}, {"bed", json_or_null(line.unit.bed)},
                      {"arrive", line.arrive},   {"depart", line.depart},  {"guests", line.guests}};
  });
}

}  // namespace

Result<void> edit_booking_lines(Db& db, BookingId id, const JsonObject& body, const Actor& actor) {
  TRY(require_known_keys(body, {"lines"}));
  TRY_ASSIGN(const Booking before, find_booking(db, id));
  if (is_called_off(before.status)) return refuse(HttpStatus::Conflict, "not_active");
  TRY_ASSIGN(const NamedLines named, match_line_ids(before, member(body, "lines")));
  // Passing `id` leaves out the booking's own stored lines, so a line can move from the 10th to
  // the 11th although its old nights overlap the new ones.
  TRY_ASSIGN(const auto lines, check_lines(db, member(body, "lines"), before.guest_gender, id, actor.now));

  TRY(delete_unnamed_lines(db, before, named));
  TRY(store_lines(db, id, lines, named));
  TRY_ASSIGN(const Booking after, find_booking(db, id));
  return add_booking_log(db, id, actor, "lines",
                         {{"before", booking_lines_view(before)}, {"after", booking_lines_view(after)}});
}

}  // namespace vendalune
