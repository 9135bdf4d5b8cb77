// The line in which this program's writers wait for one another. Any thread may use it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vendalune {

/// Whom a thread writes for, while it lives: the PC, or the address of a device on the network. A thread that is
/// told nothing writes for the program itself, which goes first like the PC.
class WritingFor {
 public:
  WritingFor(bool this_pc, std::string_view address);
  WritingFor(const WritingFor&) = delete;
  WritingFor& operator=(const WritingFor&) = delete;
  ~WritingFor();

 private:
  WritingFor* outer_;

  friend class WriterQueue;
  bool this_pc_;
  std::string address_;
};

/// SQLite lets a waiting writer poll with ever longer sleeps, so in a rush an early one can starve while later ones
/// pass. This program's own writers queue here instead, each woken the moment its turn comes: the PC's first, in the
/// order they came; then the others by turns of their address, so that one device's flood of writes delays another's
/// by one write at most.
class WriterQueue {
  struct PassOn {
    void operator()(WriterQueue* queue) const { queue->pass_on(); }
  };

 public:
  using Clock = std::chrono::steady_clock;
  /// The right to write, until it is destroyed. Empty when the deadline came first.
  using Turn = std::unique_ptr<WriterQueue, PassOn>;

  /// Waits for the writers that go before this thread's (`WritingFor`), but not past `deadline`. One that gives up
  /// leaves its place.
  Turn wait_for_turn(Clock::time_point deadline);

  /// Those that wait, not counting the one whose turn it is.
  std::size_t waiting() const;

 private:
  struct Waiter {
    bool this_pc;
    std::string address;
    std::condition_variable woken;
  };

  void pass_on();
  void leave(const std::string& address);
  /// The waiter whose turn comes next: the PC's oldest, else the oldest of the address that wrote longest ago.
  std::list<Waiter>::iterator next();

  mutable std::mutex mutex_;
  /// Oldest first.
  std::list<Waiter> waiting_;
  /// The one to whom the turn has been passed, who has yet to take it; or the end.
  std::list<Waiter>::iterator chosen_ = waiting_.end();
  /// Each address that waits or writes: how many of its writers do, and when it last had its turn, by the count of
  /// turns. An address that comes back after it left goes ahead of those that never did, which is its due.
  struct Address {
    std::size_t writers = 0;
    std::uint64_t last_turn = 0;
  };
  std::unordered_map<std::string, Address> addresses_;
  std::uint64_t turns_ = 0;
  bool taken_ = false;
  /// Whose the turn is, while it is taken.
  std::string writing_;
};

/// The queue of all connections of this process.
WriterQueue& writer_queue();

}  // namespace vendalune
