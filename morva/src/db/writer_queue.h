// The line in which this program's writers wait for one another. Any thread may use it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

namespace vendalune {

/// SQLite lets a waiting writer poll with ever longer sleeps, so in a rush an early one can starve while later ones
/// pass. This program's own writers queue here instead: first come, first served, each woken the moment its turn
/// comes.
class WriterQueue {
  struct PassOn {
    void operator()(WriterQueue* queue) const { queue->pass_on(); }
  };

 public:
  using Clock = std::chrono::steady_clock;
  /// The right to write, until it is destroyed. Empty when the deadline came first.
  using Turn = std::unique_ptr<WriterQueue, PassOn>;

  /// Waits for the writers that came before, but not past `deadline`. One that gives up leaves its place.
  Turn wait_for_turn(Clock::time_point deadline);

  /// Those that wait, not counting the one whose turn it is.
  std::size_t waiting() const;

 private:
  void pass_on();

  mutable std::mutex mutex_;
  /// Oldest first, each with what wakes it.
  std::list<std::condition_variable> waiting_;
  bool taken_ = false;
};

/// The queue of all connections of this process.
WriterQueue& writer_queue();

}  // namespace vendalune
