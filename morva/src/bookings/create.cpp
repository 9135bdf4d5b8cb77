/*
 * Takes a new booking: it checks the guest fields, status, hold, channel and lines, then draws a
 * code and writes the booking, its lines and a first log entry. Nothing is written until the
 * checks have passed. The steps share the caller's transaction, so a failure halfway is undone
 * with it.
 */
#include <limits>

#include "base/fields.h"
#include "base/text.h"
#include "bookings/changes.h"
#include "bookings/guest_fields.h"
#include "bookings/line_checks.h"
#include "bookings/store.h"
#include "db/meta.h"

namespace vendalune {
namespace {

// The first booking gets the code after this one, 1001.
constexpr std::int64_t CODE_BEFORE_FIRST = 1000;

// A booking can begin only as confirmed or as a hold. A value that is no status at all gives an
// empty optional, which equals neither and is refused too.
std::optional<BookingStatus> as_first_status(const Json& value) {
  const auto status = as_enum<BookingStatus>(value);
  return status == BookingStatus::Confirmed || status == BookingStatus::Hold ? status : std::nullopt;
}

Result<std::string> next_booking_code(Db& db) {
  TRY_ASSIGN(const auto stored, meta_value(db, "booking_seq"));
  // A missing or unreadable counter starts again from the constant above; a stored "1041" gives
  // "1042".
  const std::int64_t last = parse_i64(stored.value_or("")).value_or(CODE_BEFORE_FIRST);
  // Adding one to the largest value would overflow, which is undefined for a signed integer.
  if (last == std::numeric_limits<std::int64_t>::max()) return fail("no booking code is left");

  std::string code = std::to_string(last + 1);
  // Stored in the same transaction as the booking, so that a rollback also takes back the number.
  TRY(store_meta_value(db, "booking_seq", code));
  return code;
}

}  // namespace

Result<NewBooking> create_booking(Db& db, const JsonObject& body, const Actor& actor) {
  // There is no stored booking to fall back on, so the guest's name is required, and absent fields
  // take their defaults.
  TRY_ASSIGN(const GuestFields guest, check_guest_fields(body, nullptr, {"status", "hold_hours", "lines"}));
  BookingStatus status = BookingStatus::Confirmed;
  TRY(read_field(body, "status", status, as_first_status));
  std::int64_t hold_hours = DEFAULT_HOLD_HOURS;
  // Checked even for a confirmed booking, which then makes no use of it.
  TRY(read_field(body, "hold_hours", hold_hours, integer_between(1, MAX_HOLD_HOURS)));
  TRY(check_channel(db, guest, nullptr));
  TRY_ASSIGN(const auto lines, check_lines(db, member(body, "lines"), guest.guest_gender, std::nullopt, actor.now));

  std::optional<UnixTime> hold_until;
  // A hold without "hold_hours" ends 6 hours, or 21600 seconds, after actor.now. A confirmed
  // booking stores null.
  if (status == BookingStatus::Hold) hold_until = actor.now + hold_hours * SECONDS_PER_HOUR;
  TRY_ASSIGN(const std::string code, next_booking_code(db));
  constexpr std::string_view sql = R"(
      INSERT INTO bookings(code,status,hold_until,created_at,created_by,updated_at,guest_name,guest_phone,guest_email,
                           guest_country,guest_gender,eta,note,source,channel_id,channel_ref,vehicle)
      VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))";
  // The values must keep the order of the columns; actor.now stands twice, for the creation and
  // for the last update.
  TRY_ASSIGN(const BookingId id,
             db_insert(db, sql,
                       {code, status, hold_until, actor.now, actor.id, actor.now, guest.guest_name, guest.guest_phone,
                        guest.guest_email, guest.guest_country, guest.guest_gender, guest.eta, guest.note, guest.source,
                        guest.channel_id, guest.channel_ref, guest.vehicle}));
  // The lines refer to the booking by its id, so its row has to come first.
  TRY(insert_booking_lines(db, id, lines));
  TRY(add_booking_log(db, id, actor, "create", {{"code", code}}));
  return NewBooking{.id = id, .code = code};
}

}  // namespace vendalune
