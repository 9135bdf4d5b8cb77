/*
 * Changes the guest and source fields of a stored booking. The body is laid over the booking, the
 * result is checked against the channel and the dorm beds, and only a real difference is written
 * and logged.
 */
#include "base/fields.h"
#include "bookings/changes.h"
#include "bookings/guest_fields.h"
#include "bookings/line_checks.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

// Only a changed gender on a live booking is held against its beds, so a mismatch that is already
// stored does not block a new phone number or note.
Result<void> check_new_gender(const Booking& booking, GuestGender gender, UnixTime now) {
  if (gender == booking.guest_gender || !booking.is_live(now)) return {};
  for (std::size_t index = 0; index < booking.lines.size(); ++index) {
    TRY(check_dorm_gender(index, booking.lines[index].unit, gender));
  }
  return {};
}

}  // namespace

Result<void> update_booking_guest(Db& db, BookingId id, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const Booking booking, find_booking(db, id));
  TRY_ASSIGN(const GuestFields guest, check_guest_fields(body, &booking));
  TRY(check_channel(db, guest, &booking));
  TRY(check_new_gender(booking, guest.guest_gender, actor.now));

  // Both sides take the same JSON form, so a body that repeats the stored values leads to neither
  // a write nor a log entry.
  const auto changes = describe_changes(guest_fields_json(booking), guest_fields_json(guest));
  if (!changes) return {};
  constexpr std::string_view sql = R"(
      UPDATE bookings SET guest_name = ?, guest_phone = ?, guest_email = ?, guest_country = ?, guest_gender = ?,
                          eta = ?, note = ?, source = ?, channel_id = ?, channel_ref = ?, vehicle = ?
      WHERE id = ?)";
  TRY(db_execute(db, sql,
                 {guest.guest_name, guest.guest_phone, guest.guest_email, guest.guest_country, guest.guest_gender,
                  guest.eta, guest.note, guest.source, guest.channel_id, guest.channel_ref, guest.vehicle, id}));
  return add_booking_log(db, id, actor, "update", *changes);
}

}  // namespace vendalune
