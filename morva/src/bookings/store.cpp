/*
 * Loads bookings with one query for the headers and one for the lines, and puts them together by
 * id in memory. `find_booking` and `live_bookings_with_line` both go through `load_bookings`, so
 * what they return is filled in the same way. The row readers take columns by position, which ties
 * each SELECT to its reader. The shared writes at the end open no transaction of their own and
 * stop at the first error.
 */
#include "bookings/store.h"

#include <fmt/format.h>

#include <unordered_map>

#include "bookings/line_window.h"

namespace vendalune {
namespace {

// `read_header` counts these columns from 0, so a column added or moved here shifts the numbers
// there. The LEFT JOINs keep a booking that has no channel or no known creator; the name is then
// null.
constexpr std::string_view SELECT_HEADERS = R"(
    SELECT b.guest_name, b.guest_phone, b.guest_email, b.guest_country, b.guest_gender, b.eta, b.note, b.source,
           b.channel_id, b.channel_ref, b.vehicle,
           b.id, b.code, b.status, b.hold_until, c.name, b.cancel_reason, b.created_at, u.name, b.updated_at
    FROM bookings b LEFT JOIN channels c ON c.id = b.channel_id LEFT JOIN users u ON u.id = b.created_by)";

BookingHeader read_header(const Row& row) {
  // The inner braces fill the `GuestFields` base; the header's own fields follow from column 11
  // on.
  BookingHeader header{{.guest_name = row.text(0),
                        .guest_phone = row.text(1),
                        .guest_email = row.text(2),
                        .guest_country = row.text(3),
                        .guest_gender = row.choice(4, GuestGender::NotGiven),
                        .eta = row.optional_text(5),
                        .note = row.text(6),
                        .source = row.choice(7, BookingSource::Other),
                        .channel_id = row.optional_integer(8),
                        .channel_ref = row.text(9),
                        .vehicle = row.text(10)}};
  header.id = row.integer(11);
  header.code = row.text(12);
  header.status = row.choice(13, BookingStatus::Confirmed);
  header.hold_until = row.optional_integer(14);
  header.channel = row.optional_text(15);
  header.cancel_reason = row.text(16);
  header.created_at = row.integer(17);
  header.created_by_name = row.optional_text(18);
  header.updated_at = row.integer(19);
  return header;
}

// Column 0 serves to find the booking, and `read_line` starts at 1. A line for a whole room has no
// bed, hence the LEFT JOIN on beds; rooms and types are joined plainly, so a line without its room
// would drop out.
constexpr std::string_view SELECT_LINES = R"(
    SELECT l.booking_id,
           l.room_id, l.bed_id, r.name, bd.label, t.id, t.name, t.kind, r.sellable, r.gender, t.base_guests,
           t.max_guests, t.checkin_time, t.checkout_time,
           l.arrive, l.depart, l.guests, l.id, l.checked_in_at, l.checked_out_at
    FROM booking_lines l JOIN rooms r ON r.id = l.room_id JOIN room_types t ON t.id = r.type_id
         LEFT JOIN beds bd ON bd.id = l.bed_id)";

BookingLine read_line(const Row& row) {
  BookingLine line;
  line.unit = {.room_id = row.integer(1),
               .bed_id = row.optional_integer(2),
               .room = row.text(3),
               .bed = row.optional_text(4),
               .type_id = row.integer(5),
               .type = row.text(6),
               .kind = row.choice(7, RoomKind::Room),
               .sellable = row.flag(8),
               .gender = row.choice(9, RoomGender::Mixed),
               .base_guests = row.integer(10),
               .max_guests = row.integer(11),
               .times = {.checkin = row.optional_text(12), .checkout = row.optional_text(13)}};
  line.arrive = row.text(14);
  line.depart = row.text(15);
  line.guests = row.integer(16);
  line.id = row.integer(17);
  line.checked_in_at = row.optional_integer(18);
  line.checked_out_at = row.optional_integer(19);
  return line;
}

}  // namespace

Result<Booking> find_booking(Db& db, BookingId id) {
  // One id gives one booking at most, so an empty result means that the id names none.
  TRY_ASSIGN(auto bookings, load_bookings(db, std::array{id}));
  if (bookings.empty()) return not_found();
  return std::move(bookings.front());
}

Result<std::vector<Booking>> load_bookings(Db& db, std::span<const BookingId> ids) {
  // The numbers are written out, because an older SQLite takes at most 999 parameters.
  const std::string id_list = fmt::to_string(fmt::join(ids, ","));
  // The map ties lines to headers but has no order of its own; the loop over `ids` at the end
  // brings back the caller's.
  std::unordered_map<BookingId, Booking> by_id;
  // With no ids the condition reads `IN ()`, which SQLite accepts and which no row meets.
  TRY(db_for_each(db, fmt::format("{} WHERE b.id IN ({})", SELECT_HEADERS, id_list), {}, [&](const Row& row) {
    Booking booking{read_header(row)};
    by_id.emplace(booking.id, std::move(booking));
  }));
  // Lines are appended as they come, so it is the sort by `l.id` that keeps `Booking::lines` in
  // the order of ids.
  TRY(db_for_each(db, fmt::format("{} WHERE l.booking_id IN ({}) ORDER BY l.booking_id, l.id", SELECT_LINES, id_list),
                  {}, [&](const Row& row) {
                    // A booking that was stored between the two queries has no header here.
                    const auto found = by_id.find(row.integer(0));
                    if (found != by_id.end()) found->second.lines.push_back(read_line(row));
                  }));

  std::vector<Booking> bookings;
  bookings.reserve(by_id.size());
  for (const BookingId id : ids) {
    // `extract` takes the booking out of the map so that it can be moved. An unknown or repeated
    // id gives an empty node and is passed over: 7, 3, 7 returns bookings 7 and 3.
    if (auto node = by_id.extract(id)) bookings.push_back(std::move(node.mapped()));
  }
  return bookings;
}

Result<std::vector<Booking>> live_bookings_with_line(Db& db, std::string_view condition, const SqlParams& params,
                                                     DayNumber departing_from, UnixTime now) {
  // The SQL is built in the callback because `earliest` is known only there. `params` are bound as
  // they came, so they must fit the placeholders in `condition`, in the same order.
  TRY_ASSIGN(const auto ids, read_lines_departing_from(db, departing_from, [&](const std::string& earliest) {
               const std::string sql = fmt::format(
                   "SELECT id FROM bookings WHERE id IN (SELECT booking_id FROM booking_lines l WHERE {} AND {}) "
                   "ORDER BY id",
                   condition, lines_arriving_from(earliest));
               return db_query(db, sql, params, [](const Row& row) { return row.integer(0); });
             }));
  TRY_ASSIGN(auto bookings, load_bookings(db, ids));
  // The ids were chosen by their lines alone, so called-off bookings and ended holds are dropped
  // here. A hold whose `hold_until` equals `now` has already ended.
  std::erase_if(bookings, [&](const Booking& booking) { return !booking.is_live(now); });
  return bookings;
}

Result<void> insert_booking_lines(Db& db, BookingId id, std::span<const ValidLine> lines) {
  // This comes before the first insert, so an error here leaves no line written. When a later
  // insert fails, the lines before it are left to the caller's transaction.
  TRY(note_lines_to_store(db, lines));
  for (const ValidLine& line : lines) {
    TRY(db_execute(db, "INSERT INTO booking_lines(booking_id,room_id,bed_id,arrive,depart,guests) VALUES(?,?,?,?,?,?)",
                   {id, line.unit.room_id, line.unit.bed_id, line.arrive, line.depart, line.guests}));
  }
  return {};
}

Result<void> add_booking_log(Db& db, BookingId id, const Actor& actor, std::string_view action,
                             const JsonObject& detail) {
  // The booking and its log entry take the same `actor.now`, so its last update equals the time of
  // this entry.
  TRY(db_execute(db, "UPDATE bookings SET updated_at = ? WHERE id = ?", {actor.now, id}));
  TRY(db_execute(db, "INSERT INTO booking_log(booking_id,at,user_id,action,detail) VALUES(?,?,?,?,?)",
                 {id, actor.now, actor.id, action, write_json(detail)}));
  return {};
}

}  // namespace vendalune
