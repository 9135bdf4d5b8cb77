// vendalune-bench: times real requests to vendalune-serve on ten years of bookings, and fails when one misses its
// limit. The limits are multiples of the floor, one bare scan of the booking lines, so they hold on any machine.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>

#include "db/transaction.h"
#include "desk.h"
#include "support/files.h"
#include "support/linux/serve_process.h"
#include "ten_years.h"
#include "upgrade/upgrade.h"

namespace vendalune::bench {
namespace {

using test::must;

constexpr int ROUNDS_ALONE = 31;
constexpr int CLIENTS = 16;
constexpr int ROUNDS_PER_CLIENT = 4;
constexpr int MEMORY_LIMIT_MIB = 150;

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

std::string_view verdict(bool within_limit) {
  return within_limit ? "" : "  OVER THE LIMIT";
}

/// Gives the owner's session token.
std::string create_data(const Path& data_dir, UnixTime now) {
  must(create_private_folder(data_dir));
  must(prepare_database(data_dir));
  Db db = must(open_db(database_path(data_dir)));
  // Only for the filling, which is one huge transaction.
  must(db_exec(db, "PRAGMA cache_size=-200000; PRAGMA temp_store=MEMORY;"));
  std::string token = must(run_in_transaction(db, [&] { return fill_ten_years(db, now); }));
  fmt::print("{} bookings\n", must(db_integer(db, "SELECT COUNT(*) FROM bookings")));
  return token;
}

void scan_lines(const Path& db_path, DayNumber today) {
  Db db = must(open_db(db_path));
  must(db_integer(db, "SELECT count(*) FROM booking_lines NOT INDEXED WHERE depart > ?", {day_to_date(today)}));
}

/// The floor is timed between the requests, so that whatever else the machine is doing weighs on both alike.
bool time_one_client(const test::Client& client, const Path& db_path, DayNumber today) {
  std::vector<Step> steps;
  Timings floors;
  std::map<std::string_view, Timings> timings;
  for (int round = 0; round < ROUNDS_ALONE; ++round) {
    steps = desk_round(client, today, round);
    for (const Step& step : steps) {
      floors.push_back(time_of([&] { scan_lines(db_path, today); }));
      timings[step.name].push_back(time_of(step.run));
    }
  }

  const double floor = median(floors);
  fmt::print("\n{:<30}{:>10}{:>8}{:>7}\n", "", "median ms", "floors", "limit");
  fmt::print("{:<30}{:>10.1f}{:>8.1f}\n", "floor", floor, 1.0);
  bool all_within = true;
  for (const Step& step : steps) {
    const double time = median(timings.at(step.name));
    const bool within = time <= step.limit * floor;
    fmt::print("{:<30}{:>10.1f}{:>8.1f}{:>7}{}\n", step.name, time, time / floor, step.limit, verdict(within));
    all_within &= within;
  }
  return all_within;
}

void time_many_clients(const test::Client& client, DayNumber today) {
  const auto work = [&](int first_round) {
    Timings timings;
    for (int round = first_round; round < first_round + ROUNDS_PER_CLIENT; ++round) {
      for (const Step& step : desk_round(client, today, round)) timings.push_back(time_of(step.run));
    }
    return timings;
  };

  Timings all;
  const double total = time_of([&] {
    std::array<std::future<Timings>, CLIENTS> clients;
    for (int index = 0; index < CLIENTS; ++index) {
      clients.at(index) = std::async(std::launch::async, work, ROUNDS_ALONE + index * ROUNDS_PER_CLIENT);
    }
    for (auto& timings : clients) std::ranges::copy(timings.get(), std::back_inserter(all));
  });
  fmt::print("\n{} clients at once: {:.0f} requests a second, the slowest in {:.0f} ms, none of {} failed\n", CLIENTS,
             static_cast<double>(all.size()) / total * 1000, std::ranges::max(all), all.size());
}

bool run() {
  const UnixTime now = now_unix();
  const test::TemporaryFolder app_data;
  const Path data_dir = app_data.path() / "Vendalune";
  const std::string cookie = "vds=" + create_data(data_dir, now);

  std::optional<test::ServeProcess> server;
  const auto client = [&] { return test::Client(server.value().port()).with_header("cookie", cookie); };
  const double start_up = time_of([&] {
    server.emplace(app_data.path());
    require_success(client().get("/"));
  });
  fmt::print("from start to first reply: {:.0f} ms\n", start_up);

  const bool fast = time_one_client(client(), database_path(data_dir), day_of(now));
  time_many_clients(client(), day_of(now));

  const std::int64_t peak_mib = (server.value().peak_memory_kib() + 1023) / 1024;
  const bool lean = peak_mib <= MEMORY_LIMIT_MIB;
  fmt::print("server's peak memory: {} MiB, limit {}{}\n", peak_mib, MEMORY_LIMIT_MIB, verdict(lean));
  return fast && lean;
}

}  // namespace
}  // namespace vendalune::bench

int main() try { return vendalune::bench::run() ? 0 : 1; } catch (const std::exception& error) {
  fmt::print(stderr, "benchmark failed: {}\n", error.what());
  return 1;
}
