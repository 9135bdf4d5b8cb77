/*
 * Runs submitted tasks on detached threads that share one queue under one mutex. Each thread holds
 * its own reference to the shared state, which therefore outlives the pool for as long as a task
 * runs. Closing wakes the idle threads, and tasks still queued then are never started.
 */
#include "http/blocking_pool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vendalune {

struct BlockingPool::Shared {
  void work() {
    constexpr std::chrono::seconds patience(10);
    std::unique_lock lock(mutex);
    // False after ten idle seconds, which retires the thread; closing ends the loop even with
    // tasks queued.
    while (wake.wait_for(lock, patience, [&] { return closed || !tasks.empty(); }) && !closed) {
      std::function<void()> task = std::move(tasks.front());
      tasks.pop_front();
      ++busy;
      lock.unlock();
      task();
      // Outside the lock, because what the task owned may include this pool.
      task = nullptr;
      lock.lock();
      --busy;
    }
    --threads;
  }

  std::size_t max_threads = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  std::size_t threads = 0;
  std::size_t busy = 0;
  bool closed = false;
};

BlockingPool::BlockingPool(std::size_t max_threads) : shared_(std::make_shared<Shared>()) {
  shared_->max_threads = max_threads;
}

BlockingPool::~BlockingPool() {
  const std::scoped_lock lock(shared_->mutex);
  shared_->closed = true;
  shared_->wake.notify_all();
}

void BlockingPool::submit(std::function<void()> task) {
  const std::scoped_lock lock(shared_->mutex);
  shared_->tasks.push_back(std::move(task));
  shared_->wake.notify_one();
  // With two threads, one of them busy, a first queued task starts no thread (1 + 1 <= 2), but a
  // second does.
  if (shared_->busy + shared_->tasks.size() <= shared_->threads || shared_->threads == shared_->max_threads) return;
  try {
    std::thread(&Shared::work, shared_).detach();
    // The new thread needs the lock held here, so it cannot count itself out before it is counted
    // in.
    ++shared_->threads;
  } catch (const std::system_error&) {
    // The system has no thread to spare, so the task waits for one of ours.
  }
}

}  // namespace vendalune
