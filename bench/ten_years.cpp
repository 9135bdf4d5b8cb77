/*
 * Fills a new database with ten years of a hostel's bookings, one statement after another, using
 * the program's own functions for the lines and the log. The owner and the property come first,
 * then the writer walks over the days and, within each day, over the units. Each stay is stored as
 * a booking, its line and a log entry, and is then updated and logged again for a check-in and a
 * check-out that already lie in the past. A fixed seed makes the choices repeat from run to run.
 */
#include "ten_years.h"

#include <fmt/core.h>

#include <random>

#include "accounts/sessions.h"
#include "bookings/store.h"
#include "settings/store.h"

namespace vendalune::bench {
namespace {

// Ten years of 365 days and three leap days.
constexpr DayNumber DAYS = 3653;
constexpr int LONGEST_STAY = 5;
/// The chance that a free unit is taken on a given day: three nights in four are sold.
constexpr int TAKEN_PERCENT = 52;
/// Fewer than there are bookings, so that many guests come again.
constexpr int GUESTS = 70'000;
// Bookings draw channel ids from 1 to this number, so add_property must insert as many.
constexpr int CHANNELS = 3;
constexpr UserId OWNER = 1;

constexpr std::array GIVEN_NAMES{"Emma",    "Élodie", "Jürgen", "민지",  "さくら", "伟",
                                 "Дмитрий", "สมชาย",  "Nguyệt", "प्रिया", "Σοφία"};
// O'Brien holds a quote, which needs no care here because the names are bound as parameters.
constexpr std::array FAMILY_NAMES{"Smith", "Kim",  "Müller", "박",    "佐藤",   "王",     "Иванов",
                                  "ศรีสุข",  "Trần", "शर्मा",   "Rossi", "García", "O'Brien"};

Result<void> add_property(Db& db) {
  TRY(db_exec(db, R"(
      INSERT INTO settings(key,val,updated_at) VALUES('hostel_mode','true',0);
      INSERT INTO room_types(id,name,kind,base_guests,max_guests,beds_per_room,created_at,updated_at)
        VALUES(1,'Double','room',2,3,1,0,0), (2,'Dorm','dorm',1,1,8,0,0);
      INSERT INTO channels(name,sort,created_at) VALUES('Roamly',1,0), ('Bunkfinder',2,0), ('City Tours',3,0);)"));
  // Numbers above ROOMS are dorms, so 41 becomes dorm 141. The beds use the same number as
  // room_id, which holds only if the rooms get the ids 1 to 50 in this order.
  for (int room = 1; room <= ROOMS + DORMS; ++room) {
    const bool dorm = room > ROOMS;
    TRY(db_execute(db, "INSERT INTO rooms(type_id,name,created_at,updated_at) VALUES(?,?,0,0)",
                   {dorm ? 2 : 1, std::to_string(100 + room)}));
    for (int bed = 1; dorm && bed <= BEDS_PER_DORM; ++bed) {
      TRY(db_execute(db, "INSERT INTO beds(room_id,label,sort) VALUES(?,?,?)", {room, std::to_string(bed), bed}));
    }
  }
  return store_property_name(db, "Ten Years Hostel");
}

class HistoryWriter {
 public:
  HistoryWriter(Db& db, DayNumber today) : db_(db), today_(today) {}

  /// Day by day, so that the rows of one unit lie scattered over the file as they would in real use.
  Result<void> write() {
    TRY_ASSIGN(const UnitCatalogue units, unit_catalogue(db_));
    std::vector<DayNumber> free_from(units.size());
    // Arrivals stop before this day, so the longest stay ends at most 189 days after today, one
    // short of BOOKED_AHEAD.
    const DayNumber end = today_ + BOOKED_AHEAD - LONGEST_STAY;
    for (DayNumber day = end - DAYS; day < end; ++day) {
      for (std::size_t index = 0; index < units.size(); ++index) {
        // A number is drawn only for a unit that is free, so changing the length of a stay also
        // shifts all later draws.
        if (day < free_from[index] || below(100) >= TAKEN_PERCENT) continue;
        // One to five nights. The departure day itself is free for the next guest.
        free_from[index] = day + 1 + below(LONGEST_STAY);
        TRY(add_booking(units[index], day, free_from[index]));
      }
    }
    // Agrees with last_code_ as long as the database numbers the bookings 1, 2, 3 and so on, since
    // both then grow by one for each booking.
    return db_exec(db_, "INSERT INTO meta(name,val) SELECT 'booking_seq', 1000 + MAX(id) FROM bookings");
  }

 private:
  int below(unsigned bound) { return static_cast<int>(random_() % bound); }

  // Draws the guest and the channel, stores the booking and gives its new id, which the line and
  // the log entries need.
  Result<BookingId> add_header(const std::string& code, BookingStatus status, UnixTime at) {
    const int guest = below(GUESTS);
    const std::string name =
        fmt::format("{} {}", GIVEN_NAMES.at(guest % GIVEN_NAMES.size()), FAMILY_NAMES.at(guest % FAMILY_NAMES.size()));
    // The highest guest, 69,999, gets 96,588,763, so each number has eight digits, and no two
    // guests share one.
    const int number = 10'000'000 + guest * 1237;
    const std::string phone = fmt::format("{}-{}-{:04}", below(2) ? "010" : "+82 10", number / 10'000, number % 10'000);
    // About half of the bookings come through a channel. The others store NULL for it, an empty
    // reference and the phone as their source.
    const auto channel = below(2) ? std::optional(1 + below(CHANNELS)) : std::nullopt;
    return db_insert(
        db_, R"(
        INSERT INTO bookings(code,status,source,channel_id,channel_ref,guest_name,guest_phone,guest_email,note,
                             created_at,created_by,updated_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?))",
        {code, status, channel ? BookingSource::Channel : BookingSource::Phone, channel,
         channel ? fmt::format("BK{:010}", random_()) : "", name, phone, fmt::format("guest{}@example.org", guest),
         below(5) ? "" : "Comes late, on the last bus.", at, OWNER, at});
  }

  Result<void> add_booking(const CatalogueUnit& unit, DayNumber arrive, DayNumber depart) {
    const bool kept = below(20) > 0;
    const std::string code = std::to_string(++last_code_);
    // Booked on the day of arrival, or today if the arrival is still to come.
    const Actor taken{.id = OWNER, .now = std::min(arrive, today_) * SECONDS_PER_DAY};
    TRY_ASSIGN(const BookingId id,
               add_header(code, kept ? BookingStatus::Confirmed : BookingStatus::Cancelled, taken.now));
    const ValidLine line{unit, day_to_date(arrive), day_to_date(depart), unit.base_guests};
    // The braces make a view of one element over the local line, so each booking has a single
    // line.
    TRY(insert_booking_lines(db_, id, {&line, 1}));
    TRY(add_booking_log(db_, id, taken, "create", {{"code", code}}));

    // Check-in goes before check-out, so the log entries follow the order of events. A cancelled
    // booking gets neither, and a guest who leaves today is still in the house.
    if (kept && arrive < today_) TRY(mark(id, unit, "checkin", "checked_in", arrive));
    if (kept && depart < today_) TRY(mark(id, unit, "checkout", "checked_out", depart));
    return {};
  }

  // Sets the time and the user of one step, at noon of its day, and logs it.
  Result<void> mark(BookingId id, const CatalogueUnit& unit, std::string_view action, std::string_view column,
                    DayNumber day) {
    const Actor actor{.id = OWNER, .now = day * SECONDS_PER_DAY + 12 * SECONDS_PER_HOUR};
    // A column name cannot be bound as a parameter, so it is put into the text: "checked_in" gives
    // checked_in_at and checked_in_by. Only the two fixed names from add_booking come here.
    // Matching on the booking alone is enough, as it has one line.
    TRY(db_execute(db_, fmt::format("UPDATE booking_lines SET {0}_at = ?, {0}_by = ? WHERE booking_id = ?", column),
                   {actor.now, actor.id, id}));
    const JsonObject line{{"unit", unit.key()}, {"room", unit.room}, {"bed", json_or_null(unit.bed)}};
    return add_booking_log(db_, id, actor, action, {{"lines", JsonArray(1, line)}});
  }

  Db& db_;
  DayNumber today_;
  // Raised before use, so the first code is 1001.
  std::int64_t last_code_ = 1000;
  std::mt19937 random_{10};
};

}  // namespace

Result<std::string> fill_ten_years(Db& db, UnixTime now) {
  // Must be the first user in the database, because the history names its author by the fixed id
  // OWNER.
  TRY_ASSIGN(const User owner, insert_user(db, {.login = "owner", .name = "Olive", .role = Role::Owner}, now));
  TRY(add_property(db));
  TRY(HistoryWriter(db, day_of(now)).write());
  TRY_ASSIGN(const auto session, create_session(db, owner, now));
  return session.token;
}

}  // namespace vendalune::bench
