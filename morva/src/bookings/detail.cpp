/*
 * Gathers one booking with the settings, its log and the guest's history, and turns the whole into
 * JSON. Loading and output are separate: booking_detail reads the database, and
 * booking_detail_json works only on what was read. The times of check-in and check-out are not
 * stored with a line but worked out from the settings, so these must be loaded before times_of is
 * called.
 */
#include "bookings/detail.h"

#include "base/dates.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

// The LEFT JOIN keeps an entry that has no matching user; its name is then empty.
Result<std::vector<BookingLogEntry>> load_log(Db& db, BookingId id) {
  return db_query(db, R"(
      SELECT g.at, u.name, g.action, g.detail FROM booking_log g LEFT JOIN users u ON u.id = g.user_id
      WHERE g.booking_id = ? ORDER BY g.id)",
                  {id}, [](const Row& row) {
                    // One damaged detail becomes null, so that it does not cost the reader the
                    // rest of the log.
                    return BookingLogEntry{.at = row.integer(0),
                                           .user_name = row.optional_text(1),
                                           .action = row.text(2),
                                           .detail = parse_json(row.text(3)).value_or(nullptr)};
                  });
}

JsonObject log_entry_json(const BookingLogEntry& entry) {
  return {{"at", entry.at},
          {"user_name", json_or_null(entry.user_name)},
          {"action", entry.action},
          {"detail", entry.detail}};
}

// The times are passed in because the line alone does not determine them: they depend on the
// settings too.
JsonObject line_json(const BookingLine& line, const StayTimes& times) {
  return {{"id", line.id},
          {"unit", line.unit.key()},
          {"room_id", line.unit.room_id},
          {"room", line.unit.room},
          {"bed_id", json_or_null(line.unit.bed_id)},
          {"bed", json_or_null(line.unit.bed)},
          {"type", line.unit.type},
          {"kind", name_of(line.unit.kind)},
          {"arrive", line.arrive},
          {"depart", line.depart},
          {"nights", line.nights()},
          {"guests", line.guests},
          {"checkin", times.checkin.time},
          {"checkout", times.checkout.time},
          {"checked_in_at", json_or_null(line.checked_in_at)},
          {"checked_out_at", json_or_null(line.checked_out_at)},
          {"stay", name_of(line.stay())}};
}

}  // namespace

// A damaged date takes the times of a Saturday arrival and a Sunday departure.
StayTimes BookingDetail::times_of(const ValidLine& line) const {
  // 1 January 2000 was a Saturday. The date is valid, so the optional can be read unchecked, and
  // it is worked out only once.
  static const DayNumber SATURDAY = *date_to_day("2000-01-01");
  const DayNumber arrive = date_to_day(line.arrive).value_or(SATURDAY);
  // Each date is replaced on its own: a damaged arrival beside a good departure gives a Saturday
  // arrival with the real day of departure.
  const DayNumber depart = date_to_day(line.depart).value_or(SATURDAY + 1);
  return checkin_checkout_times(settings, line.unit.times, arrive, depart);
}

Result<BookingDetail> booking_detail(Db& db, BookingId id, UnixTime now) {
  // Comes first, so that an unknown id ends here before anything else is read.
  TRY_ASSIGN(Booking booking, find_booking(db, id));
  // The braces fill the Booking base and then `now`, the first member, so moving that member would
  // break this line. The other members start empty and are filled below.
  BookingDetail detail{std::move(booking), now};
  TRY_ASSIGN(detail.settings, load_settings(db));
  TRY_ASSIGN(detail.log, load_log(db, id));
  // Comes last, since guest_history is handed the detail itself and must find the booking in it.
  TRY_ASSIGN(detail.visits, guest_history(db, detail));
  return detail;
}

JsonObject booking_detail_json(const BookingDetail& detail) {
  // Pairs each line with its own times, since lines can differ in their unit and dates.
  const auto timed_line_json = [&](const BookingLine& line) { return line_json(line, detail.times_of(line)); };
  // Whether a hold has ended is judged by the stored `now`, not by the clock, so the same detail
  // gives the same answer whenever it is turned into JSON. The settings are not sent; only the
  // times drawn from them appear, in the lines.
  return {{"id", detail.id},
          {"code", detail.code},
          {"status", name_of(detail.status)},
          {"hold_until", json_or_null(detail.hold_until)},
          {"hold_ended", detail.hold_ended(detail.now)},
          {"source", name_of(detail.source)},
          {"channel_id", json_or_null(detail.channel_id)},
          {"channel", json_or_null(detail.channel)},
          {"channel_ref", detail.channel_ref},
          {"guest_name", detail.guest_name},
          {"guest_phone", detail.guest_phone},
          {"guest_email", detail.guest_email},
          {"guest_country", detail.guest_country},
          {"guest_gender", name_of(detail.guest_gender)},
          {"eta", json_or_null(detail.eta)},
          {"note", detail.note},
          {"cancel_reason", detail.cancel_reason},
          {"created_at", detail.created_at},
          {"created_by_name", json_or_null(detail.created_by_name)},
          {"updated_at", detail.updated_at},
          {"vehicle", detail.vehicle},
          {"stay", name_of(detail.stay())},
          {"lines", json_array(detail.lines, timed_line_json)},
          {"log", json_array(detail.log, log_entry_json)},
          {"visits", guest_history_json(detail.visits)}};
}

}  // namespace vendalune
