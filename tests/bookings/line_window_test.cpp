// Reads of a span of days look only at the last year of lines, since no line is longer than that; a file that holds
// a longer one is read in full.
#include "bookings/line_window.h"

#include <fmt/format.h>

#include <atomic>
#include <future>
#include <thread>

#include "accounts/sessions.h"
#include "base/text.h"
#include "support/hostel.h"
#include "upgrade/upgrade.h"

namespace vendalune::test {
namespace {

/// The first day on which the longest lines depart.
constexpr std::string_view EDGE = "2031-03-10";
constexpr DayNumber AROUND_THE_EDGE = 2;

/// Written by hand, as another program might. `lines` are "unit arrive depart" and the marks, such as
/// "r1 2030-03-10 2031-03-10 in out".
void add_booking(const Path& db_path, int id, std::string_view status, std::optional<UnixTime> hold_until,
                 std::initializer_list<std::string_view> lines) {
  run_sql(db_path,
          "INSERT INTO bookings(id,code,status,source,guest_name,hold_until,created_at,updated_at) "
          "VALUES(?,?,?,'phone','Ada',?,0,0)",
          {id, std::to_string(1000 + id), status, hold_until});
  for (const std::string_view line : lines) {
    const auto words = split(line, ' ');
    const std::string_view unit = words.at(0);
    const bool bed = unit.front() == 'b';
    const std::int64_t number = unit.back() - '0';
    const auto marked = [&](std::string_view mark) { return std::ranges::count(words, mark) > 0 ? 5 : 0; };
    run_sql(db_path,
            "INSERT INTO booking_lines(booking_id,room_id,bed_id,arrive,depart,guests,checked_in_at,checked_out_at) "
            "VALUES(?,?,?,?,?,1,NULLIF(?,0),NULLIF(?,0))",
            {id, bed ? (number + 1) / 2 + 3 : number, bed ? std::optional(number) : std::nullopt, words.at(1),
             words.at(2), marked("in"), marked("out")});
  }
}

constexpr UnixTime LONG_AGO = 1;
constexpr UnixTime FAR_AHEAD = 4'102'444'800;

/// Lines of exactly 365 nights that depart on both sides of the edge, and shorter ones across it and across the end
/// of the windows read, in every status.
void add_the_years_lines(const Path& db_path) {
  add_booking(db_path, 1, "confirmed", std::nullopt, {"r1 2030-03-10 2031-03-10 in"});
  add_booking(db_path, 2, "confirmed", std::nullopt, {"r2 2030-03-11 2031-03-11 in"});
  add_booking(db_path, 3, "confirmed", std::nullopt, {"b1 2030-03-09 2031-03-09 in out"});
  add_booking(db_path, 4, "hold", LONG_AGO, {"b2 2030-03-10 2031-03-10"});
  add_booking(db_path, 5, "hold", FAR_AHEAD, {"b3 2030-03-11 2031-03-11"});
  add_booking(db_path, 6, "cancelled", std::nullopt, {"b4 2030-03-10 2031-03-10"});
  add_booking(db_path, 7, "confirmed", std::nullopt, {"r1 2031-03-10 2031-03-12"});
  add_booking(db_path, 8, "confirmed", std::nullopt,
              {"r2 2029-01-01 2029-01-05 in out", "b4 2031-03-08 2031-03-11 in"});
  add_booking(db_path, 9, "confirmed", std::nullopt, {"b2 2031-03-20 2031-03-30"});
  add_booking(db_path, 10, "confirmed", std::nullopt, {"r1 2031-03-12 2032-03-11"});
  add_booking(db_path, 11, "noshow", std::nullopt, {"r2 2031-03-11 2031-03-13"});
}

/// Every read of a span of days, on the days around the edge.
std::vector<std::pair<std::string, std::string>> reads_around_the_edge() {
  std::vector<std::pair<std::string, std::string>> reads;
  const DayNumber edge = date_to_day(EDGE).value();
  for (DayNumber day = edge - AROUND_THE_EDGE; day <= edge + AROUND_THE_EDGE; ++day) {
    const std::string date = day_to_date(day);
    const auto after = [&](DayNumber nights) { return day_to_date(day + nights); };
    for (const std::string& target :
         {fmt::format("/api/calendar?days=1&from={}", date), fmt::format("/api/calendar?days=14&from={}", date),
          fmt::format("/api/availability?from={}&to={}", date, after(1)),
          fmt::format("/api/availability?from={}&to={}", date, after(30)), fmt::format("/api/today?date={}", date),
          fmt::format("/api/cleaning?date={}", date), fmt::format("/api/bookings?from={}", date),
          fmt::format("/api/bookings?status=all&from={}&to={}", date, after(1))}) {
      reads.emplace_back(target, "");
    }
    // The conflicts of a new booking: the second line is refused, so that none is stored.
    for (const std::string_view unit : {"r1", "r2", "b1", "b2", "b3", "b4"}) {
      reads.emplace_back("/api/bookings", booking_body({line(unit, date, after(1)), JsonObject{{"unit", "none"}}},
                                                       R"({"guest_gender":"female"})"));
    }
  }
  return reads;
}

using LineWindowTest = Hostel;

TEST_F(LineWindowTest, ReadsOfASpanFindWhatAPlainReadingFinds) {
  add_the_years_lines(database_path(data_dir()));
  // The same lines, and one of 400 nights far from every window, which makes the copy be read in full.
  const TemporaryFolder plain_folder;
  must(create_private_folder(plain_folder.path()));
  sql("VACUUM INTO ?", {path_text(database_path(plain_folder.path()))});
  const auto copy_sql = [&](std::string_view statement) { run_sql(database_path(plain_folder.path()), statement); };
  copy_sql(R"(INSERT INTO bookings(id,code,status,source,guest_name,created_at,updated_at)
              VALUES(99,'1099','cancelled','phone','Ada',0,0))");
  copy_sql(
      "INSERT INTO booking_lines(booking_id,room_id,arrive,depart,guests) VALUES(99,1,'2020-01-01','2021-02-04',1)");
  Db plain_db = must(open_db(database_path(plain_folder.path())));
  const std::string plain_token = must(create_session(plain_db, User{.id = 2}, now_unix())).token;
  const ServerHandle plain_server = must(start_server(plain_folder.path(), {"127.0.0.1", 0}));
  const Client plain = Client(plain_server.local_addr.port).with_header("cookie", "vds=" + plain_token);

  int taken = 0;
  for (const auto& [target, body] : reads_around_the_edge()) {
    const Reply narrowed = body.empty() ? staff().get(target) : staff().post(target, body);
    EXPECT_EQ(narrowed.summary(), (body.empty() ? plain.get(target) : plain.post(target, body)).summary())
        << target << " " << body;
    taken += narrowed.status == 409;
  }
  // The lines of 365 nights count where they must.
  EXPECT_EQ(taken, 15);
  EXPECT_THAT(staff().get(fmt::format("/api/today?date={}", EDGE)).body,
              HasSubstr(R"("departures":[{"booking_id":1,"code":"1001")"));
  EXPECT_EQ(sql("SELECT COUNT(*) FROM bookings"), "11");
}

TEST_F(LineWindowTest, ALongerLineIsFoundAllTheSame) {
  add_booking(database_path(data_dir()), 1, "confirmed", std::nullopt, {"r1 2030-01-01 2031-02-05 in"});
  const std::string day = "2031-02-01";

  EXPECT_EQ(column(staff().get(fmt::format("/api/calendar?days=3&from={}", day)).json().at("blocks"), "code"), "1001");
  EXPECT_EQ(column(staff().get(fmt::format("/api/today?date={}", day)).json().at("in_house"), "code"), "1001");
  EXPECT_THAT(staff().get(fmt::format("/api/cleaning?date={}", day)).body,
              HasSubstr(R"({"unit":"r1","room":"101","bed":null,"type":"Double","state":"clean","note":"",)"
                        R"("repair":false,"occupied":true,)"));
  EXPECT_EQ(column(staff().get(fmt::format("/api/bookings?from={}", day)).json().at("bookings"), "code"), "1001");
  EXPECT_EQ(
      column(staff().get(fmt::format("/api/availability?from={}&to=2031-02-02", day)).json().at("units"), "taken_by"),
      "1001 null null null null null null");
  EXPECT_EQ(try_to_book({line("r1", day, "2031-02-02")}).summary(),
            R"(409 {"error":"taken","line":0,"unit":"r1","code":"1001"})");
}

TEST_F(LineWindowTest, ALongerLineStoredSinceIsFound) {
  book({line("r1", "2030-05-10", "2030-05-12")});
  const auto codes_on = [&](std::string_view day) {
    return column(staff().get(fmt::format("/api/calendar?days=1&from={}", day)).json().at("blocks"), "code");
  };
  EXPECT_EQ(codes_on("2030-05-11"), "1001");

  book({line("r2", "2030-06-01", "2031-05-31")});
  EXPECT_EQ(codes_on("2031-05-30"), "1002");
  EXPECT_EQ(try_to_book({line("r2", "2031-05-30", "2031-06-01")}).summary(),
            R"(409 {"error":"taken","line":0,"unit":"r2","code":"1002"})");

  const JsonObject longer{{"id", 1}, {"unit", "r1"}, {"arrive", "2030-05-10"}, {"depart", "2031-05-01"}};
  EXPECT_EQ(owner().put("/api/bookings/1/lines", write_json(JsonObject{{"lines", JsonArray{longer}}})).status, 200);
  EXPECT_EQ(codes_on("2031-04-30"), "1001 1002");
}

TEST_F(LineWindowTest, WhatAnotherConnectionStoresIsSeenAtTheNextRequest) {
  const std::string day = "2031-02-01";
  const auto seen_on_day = [&] {
    std::vector<std::string> seen{
        column(staff().get(fmt::format("/api/calendar?days=3&from={}", day)).json().at("blocks"), "code"),
        column(staff().get(fmt::format("/api/today?date={}", day)).json().at("in_house"), "code"),
        column(staff().get(fmt::format("/api/bookings?from={}", day)).json().at("bookings"), "code"),
        column(staff().get(fmt::format("/api/availability?from={}&to=2031-02-02", day)).json().at("units"), "taken_by"),
        std::to_string(try_to_book({line("r1", day, "2031-02-02")}).status)};
    return fmt::format("{}", fmt::join(seen, " | "));
  };
  // Learnt while every line is short.
  add_booking(database_path(data_dir()), 20, "confirmed", std::nullopt, {"r1 2031-01-30 2031-01-31 in"});
  const std::string free = " |  |  | null null null null null null null | 201";
  EXPECT_EQ(seen_on_day(), free);
  sql("DELETE FROM booking_lines");

  const std::string taken_by_1030 = "1030 | 1030 | 1030 | 1030 null null null null null null | 409";
  // 40 nights, then lengthened to 400, which no write of ours would store.
  add_booking(database_path(data_dir()), 30, "confirmed", std::nullopt, {"r1 2031-01-01 2031-02-10 in"});
  EXPECT_EQ(seen_on_day(), taken_by_1030);
  sql("UPDATE booking_lines SET arrive = '2030-01-01', depart = '2031-02-05' WHERE booking_id = 30");
  EXPECT_EQ(seen_on_day(), taken_by_1030);
  sql("DELETE FROM booking_lines WHERE booking_id = 30");
  EXPECT_EQ(seen_on_day(), free);
  // 400 nights at once, beside the night that was just sold.
  add_booking(database_path(data_dir()), 40, "confirmed", std::nullopt, {"r1 2030-01-01 2031-02-05 in"});
  EXPECT_EQ(seen_on_day(), "1040 1002 | 1040 | 1040 1002 | 1040 null null null null null null | 409");
}

/// What is learnt of a new file, without rooms or lines.
LongestLine longest_when_new() {
  const TemporaryFolder folder;
  must(prepare_database(folder.path()));
  Db db = must(open_db_file(database_path(folder.path()), OpenMode::ReadWrite));
  return must(longest_line(db));
}

/// What is learnt of a file with the rooms 1, 2 and 3 and these lines, each the SQL values of its room, arrival and
/// departure, such as "2, '2030-03-10', X'00'".
LongestLine longest_with_lines(std::initializer_list<std::string_view> lines) {
  const TemporaryFolder folder;
  must(prepare_database(folder.path()));
  Db db = must(open_db_file(database_path(folder.path()), OpenMode::ReadWrite));
  must(db_exec(db, R"(
      INSERT INTO room_types(id,name,kind,base_guests,max_guests,beds_per_room,created_at,updated_at)
        VALUES(1,'Double','room',2,3,1,0,0);
      INSERT INTO rooms(id,type_id,name,created_at,updated_at) VALUES(1,1,'101',0,0), (2,1,'102',0,0), (3,1,'103',0,0);
      INSERT INTO bookings(id,code,status,source,guest_name,created_at,updated_at)
        VALUES(1,'1001','confirmed','phone','Ada',0,0);)"));
  for (const std::string_view values : lines) {
    must(db_exec(
        db, fmt::format("INSERT INTO booking_lines(booking_id,room_id,arrive,depart,guests) VALUES(1,{},1)", values)));
  }
  return must(longest_line(db));
}

TEST(LineWindow, ReadsInFullAFileWithALineThatNoWriteWouldStore) {
  EXPECT_EQ(longest_when_new(), 0);
  EXPECT_EQ(longest_with_lines({}), 0);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', '2030-03-12'"}), 2);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', '2031-03-10'"}), 365);
  EXPECT_EQ(longest_with_lines({"1, '2023-03-01', '2024-02-29'"}), 365);
  EXPECT_EQ(longest_with_lines({"1, '2031-03-10', '2030-03-10'"}), 0);
  EXPECT_EQ(longest_with_lines({"3, '2030-03-10', '2030-03-12'", "1, '2030-03-01', '2030-03-31'"}), 30);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', '2031-03-11'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '2023-02-28', '2024-02-29'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '2030-3-10', '2030-03-11'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '', '2030-03-11'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', 'soon'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10 12:00', '2030-03-11'"}), std::nullopt);
  // As bytes, which SQLite orders after every text.
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', CAST('2030-03-11' AS BLOB)"}), std::nullopt);
  // Rooms that do not exist, among and beyond those that do, or that are no number.
  EXPECT_EQ(longest_with_lines({"7, '2030-03-10', '2030-03-11'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', '2030-03-11'", "3, '2030-03-10', '2030-03-11'",
                                "2, '2030-03-10', '2030-03-11'", "5, '2030-03-10', '2030-03-11'"}),
            std::nullopt);
  EXPECT_EQ(longest_with_lines({"1, '2030-03-10', '2030-03-11'", "1.5, '2030-03-10', '2030-03-11'"}), std::nullopt);
  EXPECT_EQ(longest_with_lines({"3, '2030-03-10', '2030-03-11'", "'3', '2030-03-10', '2030-03-11'"}), 1);
  EXPECT_EQ(longest_with_lines({"3, '2030-03-10', '2030-03-11'", "'r3', '2030-03-10', '2030-03-11'"}), std::nullopt);
}

TEST_F(LineWindowTest, EveryCommitOfABurstIsSeenByTheReadsThatFollowIt) {
  // Each commit stores a line that arrives 10 nights before the last one and departs on the same day, so a read that
  // kept a figure learnt before it would not reach it.
  constexpr int COMMITS = 30;
  const DayNumber day = date_to_day("2031-02-01").value();
  const std::string target = fmt::format("/api/availability?from={}&to={}", day_to_date(day), day_to_date(day + 1));
  std::atomic<int> committed = 0;
  std::atomic<int> reads = 0;
  const auto read_until_done = [&] {
    for (int last = 0; last < COMMITS;) {
      last = committed;
      const std::string holder = column(staff().get(target).json().at("units"), "taken_by").substr(0, 4);
      ++reads;
      ASSERT_GE(holder == "null" ? 0 : std::stoi(holder) - 1000, last) << "after commit " << last;
    }
  };
  std::vector<std::future<void>> readers;
  for (int reader = 0; reader < 4; ++reader) readers.push_back(std::async(std::launch::async, read_until_done));
  for (int commit = 1; commit <= COMMITS; ++commit) {
    add_booking(database_path(data_dir()), commit, "confirmed", std::nullopt,
                {fmt::format("r1 {} {} in", day_to_date(day - 10 * commit), day_to_date(day + 1))});
    committed = commit;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (auto& reader : readers) reader.get();
  EXPECT_GT(reads, COMMITS);
}

}  // namespace
}  // namespace vendalune::test
