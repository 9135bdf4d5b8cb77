/*
 * Moves a booking from one status to another as a request body asks. The body is read first and
 * then the booking, and the old and new status together choose between confirming, renewing a hold
 * and calling off; any other pair is refused as a conflict. Each of these ways ends in a log
 * entry. No transaction is opened here, so the caller's has to span the checks, the update and the
 * entry.
 */
#include <algorithm>

#include "base/fields.h"
#include "bookings/changes.h"
#include "bookings/line_checks.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

using enum BookingStatus;

struct StatusChange {
  BookingStatus to = Confirmed;
  std::string reason;
  std::optional<std::int64_t> hold_hours;
};

Result<StatusChange> read_status_change(const JsonObject& body) {
  TRY(require_known_keys(body, {"status", "reason", "hold_hours"}));
  StatusChange change;
  TRY_ASSIGN(change.to, require_field(body, "status", as_enum<BookingStatus>));
  TRY(read_field(body, "reason", change.reason, pasted_text_between(0, 200, LineBreaks::Allowed)));
  TRY(read_field(body, "hold_hours", change.hold_hours, integer_between(1, MAX_HOLD_HOURS)));
  return change;
}

Result<void> log_status(Db& db, const Booking& booking, const StatusChange& change, const Actor& actor) {
  // `booking` was read before the update, so it still has the old status.
  JsonObject detail{{"from", name_of(booking.status)}, {"to", name_of(change.to)}};
  if (!change.reason.empty()) detail["reason"] = change.reason;
  return add_booking_log(db, booking.id, actor, "status", detail);
}

Result<void> confirm(Db& db, const Booking& booking, const StatusChange& change, const Actor& actor) {
  // A called-off booking or an ended hold kept nobody from its units, so the lines are checked
  // again before the new status makes it live.
  TRY(recheck_booking_lines(db, booking, actor.now));
  TRY(db_execute(db, "UPDATE bookings SET status = ?, hold_until = NULL, cancel_reason = '' WHERE id = ?",
                 {Confirmed, booking.id}));
  return log_status(db, booking, change, actor);
}

/// The booking keeps its lines, so that it can be reinstated.
Result<void> call_off(Db& db, const Booking& booking, const StatusChange& change, const Actor& actor) {
  // One line in house is enough to refuse; upcoming and departed lines do not stand in the way.
  if (std::ranges::count(booking.lines, StayState::InHouse, &BookingLine::stay) > 0) {
    return refuse(HttpStatus::Conflict, "checked_in");
  }
  TRY(db_execute(db, "UPDATE bookings SET status = ?, cancel_reason = ? WHERE id = ?",
                 {change.to, change.reason, booking.id}));
  return log_status(db, booking, change, actor);
}

/// The hours count from now, so a renewal can also shorten a hold.
Result<void> renew_hold(Db& db, const Booking& booking, std::int64_t hours, const Actor& actor) {
  // A live hold has kept its units all along, so only an ended one needs the check.
  if (!booking.is_live(actor.now)) TRY(recheck_booking_lines(db, booking, actor.now));
  const UnixTime hold_until = actor.now + hours * SECONDS_PER_HOUR;
  TRY(db_execute(db, "UPDATE bookings SET hold_until = ? WHERE id = ?", {hold_until, booking.id}));
  return add_booking_log(db, booking.id, actor, "hold", {{"hold_until", hold_until}});
}

}  // namespace

Result<void> change_booking_status(Db& db, BookingId id, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const StatusChange change, read_status_change(body));
  TRY_ASSIGN(const Booking booking, find_booking(db, id));

  if (change.to == Confirmed && booking.status != Confirmed) return confirm(db, booking, change, actor);
  // A hold without `hold_hours` falls through to the refusal, and so does a called-off booking
  // that asks for a hold: from there only confirming leads back.
  if (change.to == Hold && booking.status == Hold && change.hold_hours) {
    return renew_hold(db, booking, *change.hold_hours, actor);
  }
  if (is_called_off(change.to) && !is_called_off(booking.status)) return call_off(db, booking, change, actor);
  return refuse(HttpStatus::Conflict, "bad_change");
}

}  // namespace vendalune
