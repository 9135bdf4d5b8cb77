// Writes while another program holds the database's write lock.
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "db/writer_queue.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

class LockedWriteTest : public App {
 protected:
  /// What another program does that keeps the file locked, such as a database tool left open in a transaction.
  void lock_the_file() { must(db_exec(other_program_, "BEGIN IMMEDIATE;")); }
  void unlock_the_file() { must(db_exec(other_program_, "ROLLBACK;")); }

  /// A write that any signed-in user may make.
  static Reply mark_news_seen(const Client& user) { return user.post("/api/whatsnew/seen"); }

 private:
  Db other_program_ = must(open_db(database_path(data_dir())));
};

TEST_F(LockedWriteTest, EachWriteGivesUpWithinOneBusyTimeoutAlsoBehindOurOwn) {
  // Every session is due for its renewal, which is a write of its own that must not add its wait.
  sql("UPDATE sessions SET last_seen = last_seen - 3600");
  lock_the_file();
  const auto timed_write = [&] {
    const auto start = steady_clock::now();
    const Reply reply = mark_news_seen(staff());
    return std::pair(reply.summary(), steady_clock::now() - start);
  };
  // The first waits for the lock, and the later ones wait for the first as well.
  auto first = std::async(std::launch::async, timed_write);
  std::this_thread::sleep_for(1s);
  std::vector<std::future<std::pair<std::string, steady_clock::duration>>> writes;
  for (int count = 0; count < 2; ++count) writes.push_back(std::async(std::launch::async, timed_write));
  writes.push_back(std::move(first));

  for (auto& write : writes) {
    const auto [reply, time] = write.get();
    EXPECT_EQ(reply, R"(500 {"error":"internal"})");
    EXPECT_GE(time, 4500ms);
    EXPECT_LT(time, 8000ms) << std::chrono::floor<std::chrono::milliseconds>(time).count() << " ms";
  }
  unlock_the_file();
  EXPECT_EQ(mark_news_seen(staff()).summary(), R"(200 {"ok":true})");
}

TEST_F(LockedWriteTest, WritesQueuedBehindOursGetThroughWhenTheLockIsFreedInTime) {
  lock_the_file();
  auto writes = std::async(std::launch::async, [&] {
    constexpr std::array users{Role::Owner, Role::Staff, Role::Cleaner};
    return statuses_of_burst(3, [&](int index) { return mark_news_seen(as(users.at(index))); });
  });
  // One of them waits at the file's lock, the other two in the queue behind it.
  while (writer_queue().waiting() < 2 && writes.wait_for(1ms) == std::future_status::timeout) {
  }
  unlock_the_file();

  EXPECT_EQ(writes.get(), (std::map<int, int>{{200, 3}}));
  EXPECT_EQ(sql("SELECT count(*) FROM users WHERE seen_version IS NOT NULL"), "3");
}

TEST(WriterQueueTest, TurnsGoInOrderOfComingAndOneWhoGivesUpLeavesItsPlace) {
  WriterQueue queue;
  const auto far = [] { return steady_clock::now() + 60s; };
  std::mutex mutex;
  std::vector<int> order;
  const auto writer = [&](int number, steady_clock::time_point deadline) {
    return std::async(std::launch::async, [&, number, deadline] {
      const WriterQueue::Turn turn = queue.wait_for_turn(deadline);
      if (turn) {
        const std::lock_guard lock(mutex);
        order.push_back(number);
      }
      return bool(turn);
    });
  };

  WriterQueue::Turn current = queue.wait_for_turn(far());
  ASSERT_TRUE(current);
  std::vector<std::future<bool>> writers;
  // The second gives up while the first waits, ideally once the third and fourth have come.
  const auto second_gave_up = [&] {
    return writers.size() > 1 && writers[1].wait_for(0s) == std::future_status::ready;
  };
  for (int number = 1; number <= 4; ++number) {
    writers.push_back(writer(number, number == 2 ? steady_clock::now() + 1s : far()));
    while (queue.waiting() + second_gave_up() < std::size_t(number) &&
           writers.back().wait_for(1ms) == std::future_status::timeout) {
    }
  }
  EXPECT_FALSE(writers[1].get());
  EXPECT_EQ(queue.waiting(), 3U);
  current.reset();

  for (int index : {0, 2, 3}) EXPECT_TRUE(writers[index].get());
  EXPECT_EQ(order, (std::vector{1, 3, 4}));
  EXPECT_TRUE(queue.wait_for_turn(steady_clock::now()));
}

TEST(WriterQueueTest, ThePcGoesFirstThenTheAddressesTakeTurns) {
  WriterQueue queue;
  std::mutex mutex;
  std::vector<std::string> order;
  const auto writer = [&](std::string name, bool this_pc, std::string address) {
    return std::async(std::launch::async, [&, name, this_pc, address] {
      const WritingFor writing(this_pc, address);
      const WriterQueue::Turn turn = queue.wait_for_turn(steady_clock::now() + 60s);
      const std::lock_guard lock(mutex);
      order.push_back(name);
    });
  };

  WriterQueue::Turn current = queue.wait_for_turn(steady_clock::now() + 60s);
  ASSERT_TRUE(current);
  const std::tuple<const char*, bool, const char*> writers[] = {
      {"flood 1", false, "127.0.0.2"}, {"flood 2", false, "127.0.0.2"}, {"flood 3", false, "127.0.0.2"},
      {"other", false, "127.0.0.3"},   {"pc", true, "127.0.0.1"},
  };
  std::vector<std::future<void>> waiting;
  for (const auto& [name, this_pc, address] : writers) {
    waiting.push_back(writer(name, this_pc, address));
    while (queue.waiting() < waiting.size()) std::this_thread::sleep_for(1ms);
  }
  current.reset();
  for (auto& done : waiting) done.get();
  EXPECT_EQ(order, (std::vector<std::string>{"pc", "flood 1", "other", "flood 2", "flood 3"}));
}

}  // namespace
}  // namespace vendalune::test
