/*
 * Checks in what order a work queue runs the tasks of different askers, and how many it runs at
 * once, by occupying its threads on purpose. A gate's task records its name and then blocks, so a
 * test can fill the threads, wait until `started` shows them taken, queue more work behind them,
 * open the gate and read the order from a log. The waits for names and counts have a time limit,
 * so a task that never runs shows up as a wrong result.
 */
#include "http/work_queue.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/crypto.h"

namespace vendalune::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// What the tasks have done. Shared with them, as a task may still be on its way out when a test ends.
struct Record {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> names;
  bool open = false;

  /// Waits until `count` names are in, or a second has passed, and tells them.
  std::vector<std::string> names_once(std::size_t count) {
    std::unique_lock lock(mutex);
    // On a timeout the names so far are returned, not an error. A test can thus ask for one more
    // than it expects, as `started(3)` does where two may run, and use the full second to show
    // that no third one starts.
    changed.wait_for(lock, 1s, [&] { return names.size() >= count; });
    return names;
  }

  // The caller must hold `mutex`; it is not taken here, and taking it twice would be an error.
  void add(const std::string& name) {
    names.push_back(name);
    changed.notify_all();
  }
};

/// Tasks that hold their thread until they are let go, and what has started so far.
class Gate {
 public:
  std::function<void()> task(std::string name) {
    // The task keeps its own share of the record and not a pointer to the gate, so it can still
    // finish after the gate is gone.
    return [record = record_, name = std::move(name)] {
      std::unique_lock lock(record->mutex);
      record->add(name);
      // Waiting gives the mutex back, so other tasks can add their names and the test can read
      // them. `open` never turns false again, so a task that starts after the opening passes
      // straight through.
      record->changed.wait(lock, [&] { return record->open; });
    };
  }

  std::vector<std::string> started(std::size_t count) { return record_->names_once(count); }

  void open() {
    const std::scoped_lock lock(record_->mutex);
    record_->open = true;
    record_->changed.notify_all();
  }

 private:
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

/// What was run, in order.
class Log {
 public:
  std::function<void()> task(std::string name) {
    return [record = record_, name = std::move(name)] {
      const std::scoped_lock lock(record->mutex);
      record->add(name);
    };
  }

  std::vector<std::string> ran(std::size_t count) { return record_->names_once(count); }

 private:
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

TEST(WorkQueueTest, ThePcGoesFirstThenTheSignedInThenTheAnonymous) {
  Gate gate;
  Log log;
  WorkQueue queue({.max_threads = 1});
  ASSERT_TRUE(queue.submit(Asker::Anonymous, "a", gate.task("busy")));
  // The only thread must be taken before the rest is queued. Otherwise "busy" might still be
  // waiting in line itself, and the others would be ordered against it.
  ASSERT_EQ(gate.started(1).size(), 1U);
  queue.submit(Asker::Anonymous, "b", log.task("anonymous"));
  queue.submit(Asker::SignedIn, "c", log.task("signed in 1"));
  queue.submit(Asker::ThisPc, "127.0.0.1", log.task("pc"));
  queue.submit(Asker::SignedIn, "c", log.task("signed in 2"));
  gate.open();
  EXPECT_THAT(log.ran(4), ElementsAre("pc", "signed in 1", "signed in 2", "anonymous"));
}

TEST(WorkQueueTest, AnonymousWorkHoldsAFewThreadsAndOneAnAddressWhileOthersRunBeside) {
  Gate gate;
  Log log;
  WorkQueue queue({.anonymous_running = 2});
  for (const char* source : {"a", "a", "a", "b", "c"}) queue.submit(Asker::Anonymous, source, gate.task(source));
  EXPECT_THAT(gate.started(3), UnorderedElementsAre("a", "b")) << "one of each address, and two in all";

  queue.submit(Asker::ThisPc, "127.0.0.1", log.task("pc"));
  queue.submit(Asker::SignedIn, "d", log.task("signed in"));
  EXPECT_THAT(log.ran(2), UnorderedElementsAre("pc", "signed in"));
  gate.open();
  EXPECT_EQ(gate.started(5).size(), 5U);
}

TEST(WorkQueueTest, AnAddressWaitsForItsTurnBehindTheOthers) {
  Gate gate;
  Log log;
  WorkQueue queue({.anonymous_running = 1});
  queue.submit(Asker::Anonymous, "busy", gate.task("busy"));
  ASSERT_EQ(gate.started(1).size(), 1U);
  // The first letter is the address. Each address gets one task per round: a1, b1, c1, then a2,
  // b2, and a3 last, although a2 and a3 were queued before b1.
  for (const char* name : {"a1", "a2", "a3", "b1", "c1", "b2"}) {
    queue.submit(Asker::Anonymous, std::string(1, name[0]), log.task(name));
  }
  gate.open();
  EXPECT_THAT(log.ran(6), ElementsAre("a1", "b1", "c1", "a2", "b2", "a3"));
}

TEST(WorkQueueTest, TheLineOfAnonymousWorkIsBoundedButNotThatOfTheOthers) {
  Gate gate;
  Log log;
  WorkQueue queue({.anonymous_running = 1, .anonymous_waiting = 2});
  EXPECT_TRUE(queue.submit(Asker::Anonymous, "a", gate.task("running")));
  ASSERT_EQ(gate.started(1).size(), 1U);
  EXPECT_TRUE(queue.submit(Asker::Anonymous, "b", log.task("waiting 1")));
  EXPECT_TRUE(queue.submit(Asker::Anonymous, "c", log.task("waiting 2")));
  EXPECT_FALSE(queue.submit(Asker::Anonymous, "d", log.task("refused")));
  for (int index = 0; index < 10; ++index) EXPECT_TRUE(queue.submit(Asker::SignedIn, "e", log.task("signed in")));
  EXPECT_EQ(log.ran(10).size(), 10U);

  EXPECT_TRUE(queue.submit(Asker::SigningIn, "d", log.task("sign-ins wait in a line of their own")));

  gate.open();
  // Thirteen are the ten signed-in tasks, the sign-in and the two anonymous ones that waited. The
  // refused task never runs, and once the line has drained the same address is accepted again.
  EXPECT_EQ(log.ran(13).size(), 13U);
  EXPECT_TRUE(queue.submit(Asker::Anonymous, "d", log.task("later")));
}

TEST(WorkQueueTest, SignedInAddressesTakeTurnsAndRunAFewTasksEachAtOnce) {
  Gate gate;
  Log log;
  WorkQueue queue({.signed_in_per_address = 2});
  for (const char* name : {"flood 1", "flood 2", "flood 3"}) queue.submit(Asker::SignedIn, "flood", gate.task(name));
  EXPECT_THAT(gate.started(3), ElementsAre("flood 1", "flood 2"));
  queue.submit(Asker::SignedIn, "other", log.task("other"));
  EXPECT_THAT(log.ran(1), ElementsAre("other"));
  gate.open();
  EXPECT_EQ(gate.started(3).size(), 3U);

  Gate busy;
  Log turns;
  WorkQueue one_thread({.max_threads = 1});
  one_thread.submit(Asker::ThisPc, "127.0.0.1", busy.task("pc"));
  ASSERT_EQ(busy.started(1).size(), 1U);
  for (const char* name : {"flood 1", "flood 2", "flood 3"})
    one_thread.submit(Asker::SignedIn, "flood", turns.task(name));
  one_thread.submit(Asker::SignedIn, "other", turns.task("other"));
  busy.open();
  EXPECT_THAT(turns.ran(4), ElementsAre("flood 1", "other", "flood 2", "flood 3"));
}

TEST(WorkQueueTest, SignInsHaveThreadsOfTheirOwnAndNewcomersGoFirst) {
  Gate gate;
  Log log;
  WorkQueue queue({.anonymous_running = 1, .sign_ins_running = 1});
  queue.submit(Asker::SigningIn, "guesser", gate.task("hashing"));
  ASSERT_EQ(gate.started(1).size(), 1U);
  queue.submit(Asker::Anonymous, "phone", log.task("page"));
  EXPECT_THAT(log.ran(1), ElementsAre("page")) << "a page waits for no hash";

  for (const char* source : {"failed 1", "failed 2"})
    queue.submit(Asker::SigningInAfterFailures, source, log.task(source));
  queue.submit(Asker::SigningIn, "newcomer", log.task("newcomer"));
  queue.submit(Asker::SigningIn, "newcomer", log.task("newcomer again"));
  gate.open();
  // The log still begins with "page" from above. The first task of "newcomer" overtakes both
  // earlier failures, while its second one has to queue behind them.
  EXPECT_THAT(log.ran(5), ElementsAre("page", "newcomer", "failed 1", "failed 2", "newcomer again"))
      << "one sign-in of a newcomer at a time goes first";
}

/// Which threads ran the tasks.
class Threads {
 public:
  std::function<void()> task(std::chrono::microseconds takes) {
    return [record = record_, takes] {
      std::this_thread::sleep_for(takes);
      const std::scoped_lock lock(record->mutex);
      record->ids.insert(std::this_thread::get_id());
      ++record->done;
      record->changed.notify_all();
    };
  }

  /// Once `count` tasks are done, or a few seconds have passed.
  std::size_t used(std::size_t count) {
    std::unique_lock lock(record_->mutex);
    record_->changed.wait_for(lock, 5s, [&] { return record_->done >= count; });
    // The wait ends at `count` or more, so this catches tasks that ran too often as well as those
    // still missing at the timeout.
    EXPECT_EQ(record_->done, count);
    return record_->ids.size();
  }

 private:
  struct Ids {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::thread::id> ids;
    std::size_t done = 0;
  };
  std::shared_ptr<Ids> record_ = std::make_shared<Ids>();
};

TEST(WorkQueueTest, BeyondTheComputingThreadsOneMoreStartsOnlyOnceTheRunningOnesAreStuck) {
  Threads threads;
  WorkQueue busy({.computing_threads = 1, .stuck_after = 10s});
  constexpr std::size_t TASKS = 200;
  for (std::size_t index = 0; index < TASKS; ++index) {
    // Each task comes from an address of its own, so a limit per address cannot be what keeps them
    // on one thread. Together they sleep 40 ms or more, far less than the 10 s after which a
    // thread counts as stuck.
    busy.submit(Asker::SignedIn, std::to_string(index), threads.task(200us));
  }
  EXPECT_EQ(threads.used(TASKS), 1U) << "a thread that keeps beginning tasks is busy, not stuck";

  Gate gate;
  Log log;
  constexpr auto STUCK_AFTER = 50ms;
  WorkQueue stuck({.computing_threads = 2, .stuck_after = STUCK_AFTER});
  // Taken before the writers are submitted, so the time measured covers the whole period in which
  // they must be seen as stuck.
  const auto start = std::chrono::steady_clock::now();
  for (const char* source : {"writer 1", "writer 2"}) stuck.submit(Asker::SignedIn, source, gate.task(source));
  ASSERT_EQ(gate.started(2).size(), 2U);
  stuck.submit(Asker::SignedIn, "reader", log.task("reader"));
  stuck.submit(Asker::SignedIn, "writer 3", gate.task("writer 3"));
  EXPECT_THAT(log.ran(1), ElementsAre("reader")) << "stuck threads never starve the work behind them";
  EXPECT_GE(std::chrono::steady_clock::now() - start, STUCK_AFTER);
  EXPECT_EQ(gate.started(3).size(), 3U) << "and each further thread starts once the others are stuck again";
  gate.open();
}

TEST(WorkQueueTest, ThePcsTaskNeverWaitsToSeeWhetherTheThreadsAreStuck) {
  Gate gate;
  Log log;
  // A minute is far longer than the waits below, so a second thread that starts within them owes
  // it to the PC's task and not to the stuck rule.
  WorkQueue queue({.computing_threads = 1, .stuck_after = std::chrono::minutes(1)});
  queue.submit(Asker::SignedIn, "writer", gate.task("writer"));
  ASSERT_EQ(gate.started(1).size(), 1U);
  queue.submit(Asker::SignedIn, "phone", log.task("phone"));
  queue.submit(Asker::ThisPc, "127.0.0.1", gate.task("pc"));
  EXPECT_THAT(gate.started(2), ElementsAre("writer", "pc"));
  EXPECT_THAT(log.ran(1), testing::IsEmpty()) << "the phone's task waits until the writer is judged stuck";
  gate.open();
  EXPECT_THAT(log.ran(1), ElementsAre("phone"));
}

TEST(WorkQueueTest, TheCrowdsShareOfTheCoresLeavesHashesForThePc) {
  // The comparison is strict: even with anonymous work at its default limit and each task hashing,
  // room for at least one more hash remains.
  EXPECT_GT(password_hashes_at_once(), default_anonymous_running());
}

}  // namespace
}  // namespace vendalune::test
