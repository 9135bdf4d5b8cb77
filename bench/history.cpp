/*
 * Fills a new database with a made-up hostel and years of bookings, drawn from a generator with a
 * fixed seed. The owner comes first, then the rooms, beds and channels, then the history, whose
 * writer reads the units back and walks over the days and, within each day, over the units. Each
 * stay becomes a row in each of three batches, for bookings, lines and log. All of it must run in
 * one transaction, since the deferred foreign keys are checked at its commit.
 */
#include "history.h"

#include <fmt/format.h>

#include <random>

#include "accounts/sessions.h"
#include "bookings/records.h"
#include "settings/store.h"

namespace vendalune::bench {
namespace {

// Leap days are added apart, in history_start.
constexpr DayNumber DAYS_PER_YEAR = 365;
constexpr int LONGEST_STAY = 5;
/// The chance that a free unit is taken on a given day: three nights in four are sold.
constexpr int TAKEN_PERCENT = 52;
/// Guests a year. Fewer than there are bookings, so that many guests come again.
constexpr int GUESTS_PER_YEAR = 7'000;
// Must match the channels that add_property inserts, since bookings refer to them by the ids 1 to
// 3.
constexpr int CHANNELS = 3;
// Stands for the user that fill_history inserts before all else, so no other user may come
// earlier.
constexpr UserId OWNER = 1;
/// Rows in one INSERT: a statement per row would make the filling of 30 years take minutes.
constexpr int ROWS_PER_INSERT = 500;

// With 11 given and 13 family names, which share no factor, a guest's number taken modulo each
// gives 143 different full names before they repeat.
constexpr std::array GIVEN_NAMES{"Emma",    "Élodie", "Jürgen", "민지",  "さくら", "伟",
                                 "Дмитрий", "สมชาย",  "Nguyệt", "प्रिया", "Σοφία"};
constexpr std::array FAMILY_NAMES{"Smith", "Kim",  "Müller", "박",    "佐藤",   "王",     "Иванов",
                                  "ศรีสุข",  "Trần", "शर्मा",   "Rossi", "García", "O'Brien"};

Result<void> add_property(Db& db) {
  TRY(db_exec(db, R"(
      INSERT INTO settings(key,val,updated_at) VALUES('hostel_mode','true',0);
      INSERT INTO room_types(id,name,kind,base_guests,max_guests,beds_per_room,created_at,updated_at)
        VALUES(1,'Double','room',2,3,1,0,0), (2,'Dorm','dorm',1,1,8,0,0);
      INSERT INTO channels(name,sort,created_at) VALUES('Roamly',1,0), ('Bunkfinder',2,0), ('City Tours',3,0);)"));
  // Rooms 1 to 40 are doubles named 101 to 140, and 41 to 50 are dorms named 141 to 150. The
  // loop's number also serves as room_id for the beds, which relies on the table being empty
  // before. The 8 beds per room in the SQL above must agree with BEDS_PER_DORM.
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

/// A value written into SQL text.
std::string literal(std::string_view text) {
  // A single quote is doubled, so O'Brien becomes 'O''Brien' and does not end the literal early.
  std::string quoted = "'";
  for (const char letter : text) quoted += letter == '\'' ? std::string_view("''") : std::string_view(&letter, 1);
  return quoted + "'";
}
std::string literal(std::int64_t number) {
  return std::to_string(number);
}
// Must stay below the two overloads above: for a built-in number type, a template finds only the
// functions declared before it.
template <class T>
std::string literal(const std::optional<T>& value) {
  return value ? literal(*value) : "NULL";
}

/// Gathers the rows of one table into INSERTs of many rows each.
class BulkInsert {
 public:
  BulkInsert(Db& db, std::string_view head) : db_(db), head_(fmt::format("INSERT INTO {} VALUES", head)) {}

  // The values must come in the order of the columns in the head, one for each.
  template <class... Values>
  Result<void> add(const Values&... values) {
    sql_ += count_ == 0 ? head_ : ",";
    sql_ += fmt::format("({})", fmt::join(std::array{literal(values)...}, ","));
    // The row that fills a batch also sends it: 1,200 rows go out as two INSERTs of 500 here, and
    // the last 200 wait for the caller's flush.
    return ++count_ == ROWS_PER_INSERT ? flush() : Result<void>();
  }

  Result<void> flush() {
    // An INSERT without rows is not valid SQL, so an empty batch sends nothing.
    if (count_ == 0) return {};
    count_ = 0;
    // Takes the text out and leaves it empty, so that the next row starts a new statement.
    return db_exec(db_, std::exchange(sql_, {}));
  }

 private:
  Db& db_;
  std::string head_;
  std::string sql_;
  int count_ = 0;
};

class HistoryWriter {
 public:
  HistoryWriter(Db& db, DayNumber today, int years)
      : db_(db), today_(today), years_(years), guests_(years * GUESTS_PER_YEAR) {}

  /// Day by day, so that the rows of one unit lie scattered over the file as they would in real use.
  Result<void> write() {
    // The tables are written in batches of their own, so a batch of lines can come before its bookings.
    TRY(db_exec(db_, "PRAGMA defer_foreign_keys=ON;"));
    TRY_ASSIGN(const UnitCatalogue units, unit_catalogue(db_));
    // The first day on which each unit is free again. All start at 0, so every unit can be taken
    // on the first day.
    std::vector<DayNumber> free_from(units.size());
    // This is today + 185 and is itself left out: the last arrival is on day 184, and five nights
    // from there end on day 189, short of BOOKED_AHEAD.
    const DayNumber end = history_start(today_, 0);
    for (DayNumber day = history_start(today_, years_); day < end; ++day) {
      for (std::size_t index = 0; index < units.size(); ++index) {
        // A free unit waits 48 / 52, about 0.9 nights, for its next stay, and a stay lasts 3
        // nights on average, so 3 of every 3.9 nights are taken. A guest may arrive on the day
        // that the last one leaves.
        if (day < free_from[index] || below(100) >= TAKEN_PERCENT) continue;
        free_from[index] = day + 1 + below(LONGEST_STAY);
        TRY(add_booking(units[index], day, free_from[index]));
      }
    }
    // The last, partly filled batches. The bookings must be in the table before MAX(id) is read
    // below.
    TRY(bookings_.flush());
    TRY(lines_.flush());
    TRY(log_.flush());
    // Stores the last code given, as add_booking gives booking 1 the code 1001.
    return db_exec(db_, "INSERT INTO meta(name,val) SELECT 'booking_seq', 1000 + MAX(id) FROM bookings");
  }

 private:
  // Gives 0 to bound - 1. Adding, dropping or moving a draw changes all the data drawn after it.
  int below(unsigned bound) { return static_cast<int>(random_() % bound); }

  Result<void> add_booking(const CatalogueUnit& unit, DayNumber arrive, DayNumber depart) {
    // The id is chosen here, because the line and log rows need it while the booking itself may
    // still wait in its batch.
    const BookingId id = ++last_id_;
    // One booking in 20 is cancelled. Its nights still count as taken in free_from.
    const bool kept = below(20) > 0;
    // A stay that lies ahead was booked today, not on a day to come.
    const UnixTime taken = std::min(arrive, today_) * SECONDS_PER_DAY;
    const auto mark_time = [](DayNumber day) { return day * SECONDS_PER_DAY + 12 * SECONDS_PER_HOUR; };
    // Only days before today are marked: a stay from yesterday to today is checked in but not yet
    // out.
    const auto checked_in = kept && arrive < today_ ? std::optional(mark_time(arrive)) : std::nullopt;
    const auto checked_out = kept && depart < today_ ? std::optional(mark_time(depart)) : std::nullopt;
    const std::string code = std::to_string(1000 + id);

    const int guest = below(guests_);
    const std::string name =
        fmt::format("{} {}", GIVEN_NAMES.at(guest % GIVEN_NAMES.size()), FAMILY_NAMES.at(guest % FAMILY_NAMES.size()));
    // The remainder keeps the number at eight digits. Guest 1 gets 10,001,237, written 1000-1237,
    // which is what the phone search in desk_round looks for.
    const int number = 10'000'000 + guest * 1237 % 90'000'000;
    // The prefix is drawn for each booking, so a returning guest can appear with both spellings.
    const std::string phone = fmt::format("{}-{}-{:04}", below(2) ? "010" : "+82 10", number / 10'000, number % 10'000);
    const auto channel = below(2) ? std::optional<std::int64_t>(1 + below(CHANNELS)) : std::nullopt;
    // The generator gives at most 4,294,967,295, so ten digits hold any value.
    const std::string reference = channel ? fmt::format("BK{:010}", random_()) : "";
    const std::string note = below(5) ? "" : "Comes late, on the last bus.";
    // The last value is updated_at: the time of the check-out, else of the check-in, else of the
    // booking.
    TRY(bookings_.add(id, code, kept ? "confirmed" : "cancelled", channel ? "channel" : "phone", channel, reference,
                      name, phone, fmt::format("guest{}@example.org", guest), note, taken, OWNER,
                      checked_out.value_or(checked_in.value_or(taken))));

    const std::optional<std::int64_t> bed = unit.bed_id;
    TRY(lines_.add(id, unit.room_id, bed, day_to_date(arrive), day_to_date(depart), unit.base_guests, checked_in,
                   checked_in ? std::optional(OWNER) : std::nullopt, checked_out,
                   checked_out ? std::optional(OWNER) : std::nullopt));

    TRY(log_.add(id, taken, OWNER, "create", write_json(JsonObject{{"code", code}})));
    const JsonObject line{{"unit", unit.key()}, {"room", unit.room}, {"bed", json_or_null(unit.bed)}};
    const std::string marked = write_json(JsonObject{{"lines", JsonArray(1, line)}});
    if (checked_in) TRY(log_.add(id, *checked_in, OWNER, "checkin", marked));
    if (checked_out) TRY(log_.add(id, *checked_out, OWNER, "checkout", marked));
    return {};
  }

  Db& db_;
  DayNumber today_;
  int years_;
  int guests_;
  BookingId last_id_ = 0;
  std::mt19937 random_{10};
  // The three batches are built from db_, so it must stay declared above them.
  BulkInsert bookings_{db_, R"(bookings(id,code,status,source,channel_id,channel_ref,guest_name,guest_phone,
                                        guest_email,note,created_at,created_by,updated_at))"};
  BulkInsert lines_{db_, R"(booking_lines(booking_id,room_id,bed_id,arrive,depart,guests,checked_in_at,checked_in_by,
                                          checked_out_at,checked_out_by))"};
  BulkInsert log_{db_, "booking_log(booking_id,at,user_id,action,detail)"};
};

}  // namespace

DayNumber history_start(DayNumber today, int years) {
  // For 10 years: 190 - 5 - (3650 + 2), so the history begins 3,467 days before today. The
  // division drops the rest, so 3 years count no leap day.
  return today + BOOKED_AHEAD - LONGEST_STAY - (years * DAYS_PER_YEAR + years / 4);
}

Result<std::string> fill_history(Db& db, DayNumber today, UnixTime now, int years) {
  TRY_ASSIGN(const User owner, insert_user(db, {.login = "owner", .name = "Olive", .role = Role::Owner}, now));
  TRY(add_property(db));
  TRY(HistoryWriter(db, today, years).write());
  TRY_ASSIGN(const auto session, create_session(db, owner, now));
  return session.token;
}

}  // namespace vendalune::bench
