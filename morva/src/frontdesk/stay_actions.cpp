/*
 * Applies a check-in, a check-out or the undoing of either to chosen lines of a booking.
 * `stay_update` loads the booking, picks the lines from the request, tests them all, and only then
 * writes guest counts, marks and one log entry. `stay_line_error` holds the rules for a line's
 * state, and both the choice by "all" and the final test rely on it. A failure during the writes
 * is left to the caller's transaction to undo.
 */
#include "frontdesk/stay_actions.h"

#include <algorithm>

#include "base/fields.h"
#include "base/text.h"
#include "bookings/store.h"
#include "frontdesk/unit_state.h"

namespace vendalune {
namespace {

using enum StayAction;
using Lines = std::vector<BookingLine>;

// An id of nullopt equals no line's id, so unreadable input ends as null. The pointer leads into
// `lines` and lasts only while that vector is unchanged.
const BookingLine* find_line(const Lines& lines, std::optional<LineId> id) {
  const auto found = std::ranges::find(lines, id, &BookingLine::id);
  return found != lines.end() ? &*found : nullptr;
}

/// In the order of the ids, each of which must name another one of the lines.
Result<Lines> lines_by_ids(const Json& ids, const Lines& lines) {
  if (!ids.is_array()) return invalid_field("lines");
  Lines named;
  for (const Json& id : ids.get_array()) {
    const BookingLine* line = find_line(lines, as_integer(id));
    // Looking in `named` as well catches repeats: [5,5] is refused at the second 5.
    if (!line || find_line(named, line->id)) return invalid_field("lines");
    named.push_back(*line);
  }
  if (named.empty()) return invalid_field("lines");
  return named;
}

/// When no line allows the action, this gives them all, so that the first one can say why.
Lines qualifying_lines(const Lines& lines, StayAction action) {
  Lines qualifying = lines;
  std::erase_if(qualifying,
                [action](const BookingLine& line) { return stay_line_error(action, line.stay()).has_value(); });
  return qualifying.empty() ? lines : qualifying;
}

Result<Lines> choose_lines(const Booking& booking, StayAction action, const JsonObject& body) {
  const Json* all = body.if_contains("all");
  if (!all) return lines_by_ids(member(body, "lines"), booking.lines);
  // "all" must be true and stand alone: false, another type, or "lines" beside it is refused.
  if (body.contains("lines") || !as_boolean(*all).value_or(false)) return invalid_field("all");
  return qualifying_lines(booking.lines, action);
}

Result<void> require_step_allowed(const Booking& booking, const Lines& chosen, StayAction action) {
  if (booking.status == BookingStatus::Hold) return refuse(HttpStatus::Conflict, "hold");
  if (booking.status != BookingStatus::Confirmed) return refuse(HttpStatus::Conflict, "not_active");
  // `lines_by_ids` never gives an empty list, but "all" on a booking without lines does.
  if (chosen.empty()) return invalid_field("lines");
  // Every line is tested before anything is written, so one that refuses stops the whole step.
  for (const BookingLine& line : chosen) {
    const auto code = stay_line_error(action, line.stay());
    if (code) return refuse(HttpStatus::Conflict, *code, {{"line", line.id}});
  }
  return {};
}

/// Gives the log's account of it: {"line id":{"from","to"}}.
Result<JsonObject> correct_guest_counts(Db& db, const Lines& chosen, const JsonObject& body) {
  JsonObject corrections;
  const Json* counts = body.if_contains("guests");
  if (!counts) return corrections;
  if (!counts->is_object()) return invalid_field("guests");

  for (const auto& entry : counts->get_object()) {
    // Looked up among the chosen lines, so a count for another line of the same booking is
    // refused, as is a key that is no number.
    const BookingLine* line = find_line(chosen, parse_i64(entry.key()));
    if (!line || line->unit.is_bed()) return invalid_field("guests");
    TRY_ASSIGN(const std::int64_t count,
               or_else(integer_between(1, line->unit.max_guests)(entry.value()), invalid_field("guests")));
    TRY(db_execute(db, "UPDATE booking_lines SET guests = ? WHERE id = ?", {count, line->id}));
    // `line` was loaded before the update, so `guests` still holds the old count for "from".
    corrections[std::to_string(line->id)] = JsonObject{{"from", line->guests}, {"to", count}};
  }
  return corrections;
}

Result<void> mark_line(Db& db, const BookingLine& line, StayAction action, const Actor& actor) {
  const std::string_view sql = action == CheckIn || action == UndoCheckIn
                                   ? "UPDATE booking_lines SET checked_in_at = ?, checked_in_by = ? WHERE id = ?"
                                   : "UPDATE booking_lines SET checked_out_at = ?, checked_out_by = ? WHERE id = ?";
  // An undo writes null to both columns, clearing the time and the person together.
  const bool is_undo = action == UndoCheckIn || action == UndoCheckOut;
  TRY(db_execute(db, sql,
                 is_undo ? SqlParams{std::nullopt, std::nullopt, line.id} : SqlParams{actor.now, actor.id, line.id}));
  if (action == CheckOut) TRY(mark_unit_dirty(db, line.unit.key(), actor));
  return {};
}

JsonArray stay_log_lines(const Lines& lines) {
  return json_array(lines, [](const BookingLine& line) {
    return JsonObject{{"unit", line.unit.key()}, {"room", line.unit.room}, {"bed", json_or_null(line.unit.bed)}};
  });
}

}  // namespace

std::optional<std::string_view> stay_line_error(StayAction action, StayState stay) {
  using enum StayState;
  if (action == CheckIn && stay != Upcoming) return "already_in";
  if (action == UndoCheckIn && stay != InHouse) return "not_in";
  // A check-out is refused as "not_in" for an upcoming line and as "already_out" for a departed
  // one. Undoing a check-in also needs a line in the house, so a departed line must have its
  // check-out undone first.
  if (action == CheckOut && stay != InHouse) return stay == Departed ? "already_out" : "not_in";
  if (action == UndoCheckOut && stay != Departed) return "not_out";
  return std::nullopt;
}

Result<void> stay_update(Db& db, BookingId id, StayAction action, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const Booking booking, find_booking(db, id));
  TRY_ASSIGN(const Lines chosen, choose_lines(booking, action, body));
  // Only a check-in accepts "guests". For the other actions the key is refused here, so
  // `correct_guest_counts` finds nothing to do.
  TRY(action == CheckIn ? require_known_keys(body, {"lines", "all", "guests"})
                        : require_known_keys(body, {"lines", "all"}));
  TRY(require_step_allowed(booking, chosen, action));

  TRY_ASSIGN(const JsonObject corrections, correct_guest_counts(db, chosen, body));
  for (const BookingLine& line : chosen) TRY(mark_line(db, line, action, actor));

  JsonObject detail{{"lines", stay_log_lines(chosen)}};
  // The log mentions guests only when the request gave counts, even if a count equals the old one.
  if (!corrections.empty()) detail["guests"] = corrections;
  return add_booking_log(db, id, actor, name_of(action), detail);
}

}  // namespace vendalune
