// The program is killed while the desk is busy.
#include <future>
#include <latch>

#include "support/hostel.h"
#include "support/linux/serve_process.h"

namespace vendalune::test {
namespace {

// The latch in each round is made with this count, so each client has to count it down exactly
// once.
constexpr int CLIENTS = 4;
constexpr int ROUNDS = 6;

/// Books until the server is gone, and gives the code and the guest of each booking that was answered 201.
std::vector<std::string> book_until_killed(const Client& client, DayNumber first_day, std::latch& under_way) {
  // Holds only bookings whose 201 reached the client. One stored just before the kill may be
  // missing here, so the test looks for these among the stored ones and does not ask for equality.
  std::vector<std::string> accepted;
  // Each turn moves on by one night, so r1, r2 and b1 are free again and 201 is the expected
  // answer while the server lives.
  for (DayNumber day = first_day; day < first_day + 500; ++day) {
    const std::string arrive = day_to_date(day);
    const std::string depart = day_to_date(day + 1);
    const JsonArray lines{line("r1", arrive, depart), line("r2", arrive, depart), line("b1", arrive, depart)};
    Reply reply;
    try {
      reply = client.post("/api/bookings", booking_body(lines, write_json(JsonObject{{"guest_name", arrive}})));
    } catch (const std::exception&) {
      break;
    }
    if (reply.status == 0) break;
    EXPECT_EQ(reply.status, 201) << reply.body;
    if (reply.status != 201) break;
    accepted.push_back(fmt::format("{}|{}", as_text(reply.json().at("code")).value(), arrive));
    if (accepted.size() == 3) under_way.count_down();
  }
  // A client that stops before its third booking has not counted down yet. Without this line
  // under_way.wait() would block forever.
  if (accepted.size() < 3) under_way.count_down();
  return accepted;
}

using CrashTest = Hostel;

TEST_F(CrashTest, EveryAcceptedBookingSurvivesAndNoneIsHalfWritten) {
  const Reply session = log_in("staff");
  stop();
  const TemporaryFolder app_data;
  std::filesystem::create_directory_symlink(data_dir(), app_data.path() / "Vendalune");

  std::vector<std::string> accepted;
  // The day runs on through all rounds: 4 clients of 500 days make 2000 a round, so no two clients
  // ever ask for the same night.
  for (DayNumber day = date_to_day("2030-01-01").value(), round = 0; round < ROUNDS; ++round) {
    ServeProcess server(app_data.path());
    const Client client = Client(server.port()).with_session_of(session);
    std::latch under_way(CLIENTS);
    std::vector<std::future<std::vector<std::string>>> clients;
    for (; clients.size() < CLIENTS; day += 500) {
      clients.push_back(std::async(std::launch::async, book_until_killed, client, day, std::ref(under_way)));
    }
    // Killing only now gives each client three answered bookings, hence the 3 * 4 * 6 = 72
    // expected below.
    under_way.wait();
    server.kill();
    for (auto& bookings : clients) std::ranges::move(bookings.get(), std::back_inserter(accepted));
  }

  start();
  EXPECT_GE(accepted.size(), 3U * CLIENTS * ROUNDS);
  const std::string stored = sql("SELECT code, guest_name FROM bookings");
  for (const std::string& booking : accepted) EXPECT_THAT(stored, HasSubstr(booking));
  // DISTINCT folds equal pairs into one row, so a booking with a missing line or log entry would
  // show up as a second row.
  EXPECT_EQ(sql(R"(SELECT DISTINCT (SELECT COUNT(*) FROM booking_lines WHERE booking_id = b.id),
                                   (SELECT COUNT(*) FROM booking_log WHERE booking_id = b.id) FROM bookings b)"),
            "3|1");
  // The counter is compared with the number of bookings: 72 of them need 1072. A number spent
  // without its booking, or the reverse, breaks the equality.
  EXPECT_EQ(sql("SELECT val FROM meta WHERE name = 'booking_seq'"), sql("SELECT 1000 + COUNT(*) FROM bookings"));
  EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(sql("PRAGMA foreign_key_check"), "");
  EXPECT_EQ(try_to_book({line("b2")}).status, 201);
}

}  // namespace
}  // namespace vendalune::test
