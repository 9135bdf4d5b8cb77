// vendalune-bench: times real requests to vendalune-serve on the same hostel after 3, 10 and 30 years, and fails when
// one misses its goal. The goals are ratios: to the same request on the shortest history, or to a floor measured in
// the same run (one bare scan of the booking lines, and a signed-in request that reads nothing), so they hold on any
// machine.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "crowd.h"
#include "db/transaction.h"
#include "desk.h"
#include "history.h"
#include "support/files.h"
#include "support/linux/serve_process.h"
#include "upgrade/upgrade.h"

namespace vendalune::bench {
namespace {

using test::must;

constexpr std::array YEARS{3, 10, 30};
constexpr int ROUNDS_ALONE = 21;
constexpr int STARTS = 7;
/// What another program's commit may add to the next read, and a longer history to the start, in bare scans of the
/// lines: about one, for learning the longest line again.
constexpr double BEYOND_GOAL = 1.5;
/// The phones are let loose on this history, with all the cores.
constexpr int PHONES_YEARS = 10;
/// Of the replies a second that the phones get from GET /api/me.
constexpr double PHONES_SHARE_GOAL = 0.25;
constexpr std::int64_t MEMORY_LIMIT_MIB = 150;
/// And on this one, on a server of its own that may use only a few cores, as on a small PC.
constexpr int FEW_CORES_YEARS = 30;
constexpr std::size_t FEW_CORES = 4;

constexpr std::string_view ME = "/api/me";

/// In milliseconds.
using Timings = std::vector<double>;

double time_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(Timings timings) {
  std::ranges::sort(timings);
  return timings.at(timings.size() / 2);
}

/// Gives the owner's session token.
std::string create_data(const Path& data_dir, DayNumber today, int years) {
  must(create_private_folder(data_dir));
  must(prepare_database(data_dir));
  Db db = must(open_db(database_path(data_dir)));
  // Only for the filling, which is one huge transaction.
  must(db_exec(db, "PRAGMA cache_size=-200000; PRAGMA temp_store=MEMORY;"));
  std::string token;
  const double took = time_of(
      [&] { token = must(run_in_transaction(db, [&] { return fill_history(db, today, now_unix(), years); })); });
  fmt::print("{} years: {} bookings, written in {:.1f} s\n", years,
             must(db_integer(db, "SELECT COUNT(*) FROM bookings")), took / 1000);
  return token;
}

void scan_lines(const Path& db_path, DayNumber today) {
  Db db = must(open_db(db_path));
  must(db_integer(db, "SELECT count(*) FROM booking_lines NOT INDEXED WHERE depart > ?", {day_to_date(today)}));
}

/// The medians of one history.
struct Size {
  int years = 0;
  double scan = 0;
  double signed_in = 0;
  std::map<std::string_view, double> steps;
  /// From the start of vendalune-serve to its first reply.
  double start = 0;
  /// The today board, and the same right after another program's commit, with the bare scans timed between them.
  double board_alone = 0;
  double board_after_commit = 0;
  double scan_beside_commits = 0;
};

/// The floors are timed between the requests, so that whatever else the machine is doing weighs on all alike.
Size time_one_client(int years, const test::Client& client, const Path& db_path, DayNumber today,
                     std::vector<Step>& steps) {
  Timings scans;
  Timings signed_in;
  std::map<std::string_view, Timings> timings;
  for (int round = 0; round < ROUNDS_ALONE; ++round) {
    steps = desk_round(client, today, round);
    for (const Step& step : steps) {
      scans.push_back(time_of([&] { scan_lines(db_path, today); }));
      signed_in.push_back(time_of([&] { require_success(client.get(ME)); }));
      timings[step.name].push_back(time_of(step.run));
    }
  }
  Size size{.years = years, .scan = median(scans), .signed_in = median(signed_in)};
  for (const auto& [name, times] : timings) size.steps[name] = median(times);
  return size;
}

bool phones_on_the_board(const test::Client& client, DayNumber today) {
  const Throughput me = many_phones(client, ME);
  const Throughput board = many_phones(client, "/api/today?date=" + day_to_date(today));
  const double share = board.per_second / me.per_second;
  const bool within = share >= PHONES_SHARE_GOAL && board.failed == 0 && me.failed == 0;
  fmt::print(
      "{} phones at {} years: {:.0f} today boards a second, {:.0f} GET {} a second: {:.2f} of it, goal {}; "
      "{} and {} failed{}\n",
      PHONES, PHONES_YEARS, board.per_second, me.per_second, ME, share, PHONES_SHARE_GOAL, board.failed, me.failed,
      within ? "" : "  MISSED");
  return within;
}

std::int64_t in_mib(std::int64_t kib) {
  return (kib + 1023) / 1024;
}

/// The phones on the today board twice, since a second round found the server holding more than the first; with
/// the memory that the same requests take one at a time for a floor.
bool phones_on_few_cores(const Path& app_data, const std::string& cookie, DayNumber today) {
  const std::vector<int> cores = usable_cores();
  const std::size_t count = std::min(FEW_CORES, cores.size());
  const std::vector<int> server_cores(cores.begin(), cores.begin() + static_cast<std::ptrdiff_t>(count));
  std::optional<test::ServeProcess> server;
  {
    const OnlyOn only(server_cores);
    server.emplace(app_data);
  }
  const test::Client client = test::Client(server->port()).with_header("cookie", cookie);
  const std::string board = "/api/today?date=" + day_to_date(today);
  for (int round = 0; round < ROUNDS_ALONE; ++round) {
    require_success(client.get(ME));
    require_success(client.get(board));
  }
  const std::int64_t alone_mib = in_mib(server->peak_memory_kib());

  // The phones may use any core, the server's too, as a browser on the same PC would.
  const Throughput me = many_phones(client, ME);
  const Throughput first = many_phones(client, board);
  const std::int64_t first_mib = in_mib(server->peak_memory_kib());
  const Throughput second = many_phones(client, board);
  const std::int64_t second_mib = in_mib(server->peak_memory_kib());
  const bool lean = second_mib <= MEMORY_LIMIT_MIB;
  fmt::print(
      "{} phones at {} years, the server on {} cores: {:.0f} and {:.0f} today boards a second, {:.0f} GET {} a "
      "second: {:.2f} of it; {} failed\n"
      "server's peak memory: {} MiB after the first round of boards, {} MiB after the second, goal {}{}; {} MiB one "
      "request at a time\n\n",
      PHONES, FEW_CORES_YEARS, count, first.per_second, second.per_second, me.per_second, ME,
      std::min(first.per_second, second.per_second) / me.per_second, me.failed + first.failed + second.failed,
      first_mib, second_mib, MEMORY_LIMIT_MIB, lean ? "" : "  MISSED", alone_mib);
  return lean && me.failed + first.failed + second.failed == 0;
}

/// Another program commits a row that no screen shows, as the sqlite3 shell might, and the next today board learns
/// the lines again.
void time_after_commits(const test::Client& client, const Path& db_path, DayNumber today, Size& size) {
  Db other_program = must(open_db(db_path));
  const std::string board = "/api/today?date=" + day_to_date(today);
  Timings alone;
  Timings after_commit;
  Timings scans;
  for (int round = 0; round < ROUNDS_ALONE; ++round) {
    scans.push_back(time_of([&] { scan_lines(db_path, today); }));
    alone.push_back(time_of([&] { require_success(client.get(board)); }));
    must(db_exec(other_program, fmt::format("INSERT OR REPLACE INTO meta(name, val) VALUES('bench', '{}')", round)));
    after_commit.push_back(time_of([&] { require_success(client.get(board)); }));
  }
  size.board_alone = median(alone);
  size.board_after_commit = median(after_commit);
  size.scan_beside_commits = median(scans);
}

/// One history, on a server of its own.
Size time_history(int years, DayNumber today, bool& all_met) {
  const test::TemporaryFolder app_data;
  const Path data_dir = app_data.path() / "Vendalune";
  const std::string cookie = "vds=" + create_data(data_dir, today, years);

  std::optional<test::ServeProcess> server;
  const auto client = [&] { return test::Client(server.value().port()).with_header("cookie", cookie); };
  Timings starts;
  Timings first_boards;
  for (int start = 0; start < STARTS; ++start) {
    server.reset();
    starts.push_back(time_of([&] {
      server.emplace(app_data.path());
      require_success(client().get("/"));
    }));
    // The first read of a span of days after a start.
    first_boards.push_back(time_of([&] { require_success(client().get("/api/today?date=" + day_to_date(today))); }));
  }
  fmt::print("from start to first reply: {:.0f} ms; the first today board then: {:.1f} ms (medians of {} starts)\n",
             median(starts), median(first_boards), STARTS);

  std::vector<Step> steps;
  Size size = time_one_client(years, client(), database_path(data_dir), today, steps);
  size.start = median(starts);
  time_after_commits(client(), database_path(data_dir), today, size);
  if (years == PHONES_YEARS) all_met &= phones_on_the_board(client(), today);

  const std::int64_t peak_mib = in_mib(server.value().peak_memory_kib());
  const bool lean = years != PHONES_YEARS || peak_mib <= MEMORY_LIMIT_MIB;
  fmt::print("server's peak memory: {} MiB{}\n\n", peak_mib,
             years == PHONES_YEARS ? fmt::format(", goal {}{}", MEMORY_LIMIT_MIB, lean ? "" : "  MISSED") : "");
  all_met &= lean;
  if (years == FEW_CORES_YEARS) {
    server.reset();
    all_met &= phones_on_few_cores(app_data.path(), cookie, today);
  }
  return size;
}

/// "1.12 / 1.3", and whether it is within; nothing for a goal of 0.
std::string goal_cell(double value, double goal, bool& all_met) {
  if (goal == 0) return "";
  const bool within = value <= goal;
  all_met &= within;
  return fmt::format("{:.2f} / {}{}", value, goal, within ? "" : " MISSED");
}

/// A row of the table: the name, and a figure for each history.
std::string table_row(std::string_view name, const std::vector<Size>& sizes,
                      const std::function<double(const Size&)>& value) {
  std::string line = fmt::format("{:<30}", name);
  for (const Size& size : sizes) line += fmt::format("{:>10.1f}", value(size));
  return line;
}

/// What another program's commit adds to a read, and a longer history to the start, in bare scans of the lines.
bool print_beyond(const std::vector<Size>& sizes) {
  bool all_met = true;
  const auto row_with_goal = [&](std::string_view name, const std::function<double(const Size&)>& value,
                                 const std::function<double(const Size&)>& beyond) {
    double worst = 0;
    for (const Size& size : sizes) worst = std::max(worst, beyond(size));
    fmt::print("{}{:>18}{:>18}\n", table_row(name, sizes, value), "", goal_cell(worst, BEYOND_GOAL, all_met));
  };
  row_with_goal(
      "today board after a commit", [](const Size& size) { return size.board_after_commit; },
      [](const Size& size) { return (size.board_after_commit - size.board_alone) / size.scan_beside_commits; });
  fmt::print("{}\n", table_row("  the board without one", sizes, [](const Size& size) { return size.board_alone; }));
  fmt::print("{}\n",
             table_row("  bare scans beside them", sizes, [](const Size& size) { return size.scan_beside_commits; }));
  row_with_goal(
      "start to first reply", [](const Size& size) { return size.start; },
      [&](const Size& size) { return (size.start - sizes.front().start) / size.scan; });
  fmt::print(
      "Another program commits a row that no screen shows, then the board is read: its scans are what the commit "
      "adds to the board alone. The start's are what it takes beyond the start with {} years.\n",
      sizes.front().years);
  return all_met;
}

bool print_table(const std::vector<Size>& sizes, const std::vector<Step>& steps) {
  std::string head = fmt::format("{:<30}", "median ms");
  for (const Size& size : sizes) head += fmt::format("{:>10}", fmt::format("{} years", size.years));
  fmt::print("{}{:>18}{:>18}{:>22}\n", head, "growth / goal", "scans / goal", "GET /api/me / goal");
  fmt::print("{}\n", table_row("bare scan of the lines", sizes, [](const Size& size) { return size.scan; }));
  fmt::print("{}\n", table_row("GET /api/me", sizes, [](const Size& size) { return size.signed_in; }));

  bool all_met = true;
  for (const Step& step : steps) {
    const auto time = [&](const Size& size) { return size.steps.at(step.name); };
    double scans = 0;
    double signed_in = 0;
    for (const Size& size : sizes) {
      scans = std::max(scans, time(size) / size.scan);
      signed_in = std::max(signed_in, time(size) / size.signed_in);
    }
    const double growth = time(sizes.back()) / time(sizes.front());
    fmt::print("{}{:>18}{:>18}{:>22}\n", table_row(step.name, sizes, time),
               goal_cell(growth, step.goals.growth, all_met), goal_cell(scans, step.goals.scans, all_met),
               goal_cell(signed_in, step.goals.signed_in, all_met));
  }
  fmt::print("Growth is the time at {} years over the time at {}; the floors are the worst at any size.\n",
             sizes.back().years, sizes.front().years);
  return print_beyond(sizes) && all_met;
}

/// The hostel's today: the real one, or a later day where the longest history would otherwise begin before the
/// first day that the program takes, as no property could have stored it.
DayNumber hostel_today(int years) {
  const DayNumber first_day = date_to_day("2000-01-01").value();
  return std::max(day_of(now_unix()), first_day - history_start(0, years));
}

bool run() {
  const DayNumber today = hostel_today(YEARS.back());
  fmt::print("The hostel's today: {}\n", day_to_date(today));
  bool all_met = true;
  std::vector<Size> sizes;
  for (const int years : YEARS) sizes.push_back(time_history(years, today, all_met));

  // Names and goals alike in every round.
  const test::Client nobody(0);
  return print_table(sizes, desk_round(nobody, today, 0)) && all_met;
}

}  // namespace
}  // namespace vendalune::bench

/// `vendalune-bench YEARS APP_DATA` only writes the hostel, for a profiler to run vendalune-serve on, and
/// `vendalune-bench PORT COOKIE TARGET` lets the phones loose on that server.
int main(int count, char** arguments) try {
  if (count == 4) {
    const vendalune::test::Client client = vendalune::test::Client(static_cast<std::uint16_t>(std::stoi(arguments[1])))
                                               .with_header("cookie", arguments[2]);
    const vendalune::bench::Throughput phones = vendalune::bench::many_phones(client, arguments[3]);
    fmt::print("{:.0f} replies a second, {} failed\n", phones.per_second, phones.failed);
    return phones.failed == 0 ? 0 : 1;
  }
  if (count == 3) {
    const int years = std::stoi(arguments[1]);
    const std::string token = vendalune::bench::create_data(vendalune::Path(arguments[2]) / "Vendalune",
                                                            vendalune::bench::hostel_today(years), years);
    fmt::print("cookie: vds={}\n", token);
    return 0;
  }
  return vendalune::bench::run() ? 0 : 1;
} catch (const std::exception& error) {
  fmt::print(stderr, "benchmark failed: {}\n", error.what());
  return 1;
}
