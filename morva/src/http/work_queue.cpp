#include "http/work_queue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace vendalune {
namespace {

using Task = std::function<void()>;

/// Tasks that take turns by address, each address running at most a few of its own at once.
class Turns {
 public:
  explicit Turns(std::size_t per_address) : per_address_(per_address) {}

  /// The tasks that could run now, were there threads and room.
  std::size_t runnable() const { return runnable_; }

  /// Whether the address has a task here, waiting or running.
  bool has(std::string_view source) const { return lines_.contains(std::string(source)); }

  void push(std::string_view source, Task task) {
    const auto [place, added] = lines_.try_emplace(std::string(source));
    Line& line = place->second;
    const std::size_t before = runnable_of(line);
    line.tasks.push_back(std::move(task));
    changed(place->first, line, before);
  }

  /// The first task of the address whose turn it is, which then waits behind the others. Only when `runnable()`.
  Task take(std::string& source) {
    source = std::move(ready_.front());
    ready_.pop_front();
    Line& line = lines_.at(source);
    const std::size_t before = runnable_of(line);
    Task task = std::move(line.tasks.front());
    line.tasks.pop_front();
    ++line.running;
    runnable_ -= before;
    runnable_ += runnable_of(line);
    if (runnable_of(line) > 0) ready_.push_back(source);
    return task;
  }

  void finish(const std::string& source) {
    const auto place = lines_.find(source);
    Line& line = place->second;
    const std::size_t before = runnable_of(line);
    --line.running;
    changed(source, line, before);
    if (line.running == 0 && line.tasks.empty()) lines_.erase(place);
  }

 private:
  struct Line {
    std::deque<Task> tasks;
    std::size_t running = 0;
  };

  std::size_t runnable_of(const Line& line) const {
    return std::min(line.tasks.size(), per_address_ - std::min(per_address_, line.running));
  }

  /// An address that could run nothing before and can now takes its place at the back.
  void changed(const std::string& source, const Line& line, std::size_t before) {
    const std::size_t after = runnable_of(line);
    runnable_ = runnable_ - before + after;
    if (before == 0 && after > 0) ready_.push_back(source);
  }

  std::size_t per_address_;
  std::unordered_map<std::string, Line> lines_;
  /// The addresses with a task that may run, in the order of their turns.
  std::deque<std::string> ready_;
  std::size_t runnable_ = 0;
};

/// Anonymous work of one kind: how much of it runs and waits.
struct Bounded {
  std::size_t running = 0;
  std::size_t waiting = 0;
};

/// Where a task that runs came from.
enum class Lane { ThisPc, SignedIn, Anonymous, SigningIn, SigningInAfterFailures };

}  // namespace

struct WorkQueue::Shared {
  explicit Shared(WorkQueueLimits given) : limits(given) {}

  std::size_t room(const Bounded& kind, std::size_t most) const { return most - std::min(most, kind.running); }

  std::size_t sign_ins_runnable() const { return signing_in.runnable() + signing_in_after_failures.runnable(); }

  /// The tasks that a free thread could take now.
  std::size_t runnable() const {
    return this_pc.size() + signed_in.runnable() +
           std::min(anonymous.runnable(), room(anonymous_count, limits.anonymous_running)) +
           std::min(sign_ins_runnable(), room(sign_in_count, limits.sign_ins_running));
  }

  struct Taken {
    Task task;
    Lane lane;
    std::string source;
  };

  /// The next task in the order of service. Only when `runnable()`.
  Taken take() {
    Taken taken;
    if (!this_pc.empty()) {
      taken.task = std::move(this_pc.front());
      this_pc.pop_front();
      taken.lane = Lane::ThisPc;
    } else if (signed_in.runnable() > 0) {
      taken.task = signed_in.take(taken.source);
      taken.lane = Lane::SignedIn;
    } else if (anonymous.runnable() > 0 && room(anonymous_count, limits.anonymous_running) > 0) {
      taken.task = anonymous.take(taken.source);
      taken.lane = Lane::Anonymous;
      start(anonymous_count);
    } else {
      const bool first = signing_in.runnable() > 0;
      taken.task = (first ? signing_in : signing_in_after_failures).take(taken.source);
      taken.lane = first ? Lane::SigningIn : Lane::SigningInAfterFailures;
      start(sign_in_count);
    }
    return taken;
  }

  static void start(Bounded& kind) {
    ++kind.running;
    --kind.waiting;
  }

  /// The address may take its next turn, behind those that wait already.
  void finish(const Taken& taken) {
    switch (taken.lane) {
      case Lane::ThisPc: break;
      case Lane::SignedIn: signed_in.finish(taken.source); break;
      case Lane::Anonymous:
        anonymous.finish(taken.source);
        --anonymous_count.running;
        break;
      case Lane::SigningIn:
      case Lane::SigningInAfterFailures:
        (taken.lane == Lane::SigningIn ? signing_in : signing_in_after_failures).finish(taken.source);
        --sign_in_count.running;
        break;
    }
    if (runnable() > 0) wake.notify_one();
  }

  /// False when the line of that kind is full.
  bool push(Asker asker, std::string_view source, Task task) {
    switch (asker) {
      case Asker::ThisPc: this_pc.push_back(std::move(task)); return true;
      case Asker::SignedIn: signed_in.push(source, std::move(task)); return true;
      case Asker::Anonymous: return push_bounded(anonymous_count, anonymous, source, std::move(task));
      case Asker::SigningIn: {
        // A newcomer signs in once at a time: a second sign-in of the address waits with those that failed, so that
        // no address can take more than one turn among the newcomers.
        Turns& turns = signing_in.has(source) ? signing_in_after_failures : signing_in;
        return push_bounded(sign_in_count, turns, source, std::move(task));
      }
      case Asker::SigningInAfterFailures:
        return push_bounded(sign_in_count, signing_in_after_failures, source, std::move(task));
    }
    return false;
  }

  bool push_bounded(Bounded& kind, Turns& turns, std::string_view source, Task task) {
    if (kind.waiting >= limits.anonymous_waiting) return false;
    ++kind.waiting;
    turns.push(source, std::move(task));
    return true;
  }

  /// Whether work waits while every thread runs a task, so that only another thread could take it.
  bool short_of_threads() const { return runnable() > 0 && busy >= threads && threads < limits.max_threads; }

  /// Under the lock.
  void start_thread(const std::shared_ptr<Shared>& self) {
    try {
      std::thread([self] { self->work(self); }).detach();
      ++threads;
    } catch (const std::system_error&) {
      // The system has no thread to spare, so the task waits for one of ours.
    }
  }

  /// Under the lock: when every thread is busy and work waits, the watcher sees whether they are stuck.
  void watch_if_short(const std::shared_ptr<Shared>& self) {
    if (!short_of_threads()) return;
    if (watching) {
      // Awake, it looks again on its own once the threads could be stuck.
      if (watcher_asleep) stuck.notify_one();
      return;
    }
    try {
      std::thread([self] { self->watch(self); }).detach();
      watching = true;
    } catch (const std::system_error&) {
      // Then the next task that is taken or submitted tries again.
    }
  }

  void work(const std::shared_ptr<Shared>& self) {
    std::unique_lock lock(mutex);
    while (wake.wait_for(lock, PATIENCE, [&] { return closed || runnable() > 0; }) && !closed) {
      Taken taken = take();
      ++busy;
      last_start = std::chrono::steady_clock::now();
      watch_if_short(self);
      lock.unlock();
      taken.task();
      // Free as soon as its task is done, so that no thread is started for work that this one is about to take.
      --busy;
      // Outside the lock, because what the task owned may include this queue.
      taken.task = nullptr;
      lock.lock();
      finish(taken);
    }
    --threads;
  }

  /// Starts one thread at a time beyond the computing ones, each only once no task has begun for `stuck_after` while
  /// work waited with every thread busy. Sleeps while nobody waits for a thread, and ends with the queue or after a
  /// while of that.
  void watch(const std::shared_ptr<Shared>& self) {
    std::unique_lock lock(mutex);
    while (!closed) {
      if (!short_of_threads()) {
        watcher_asleep = true;
        const bool woken = stuck.wait_for(lock, PATIENCE, [&] { return closed || short_of_threads(); });
        watcher_asleep = false;
        if (!woken) break;
        continue;
      }
      const auto since = std::chrono::steady_clock::now() - last_start;
      if (since < limits.stuck_after) {
        stuck.wait_for(lock, limits.stuck_after - since);
        continue;
      }
      start_thread(self);
      // The new thread has its turn to begin a task before the next one is judged stuck.
      last_start = std::chrono::steady_clock::now();
    }
    watching = false;
  }

  static constexpr std::chrono::seconds PATIENCE{10};

  const WorkQueueLimits limits;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> this_pc;
  Turns signed_in{limits.signed_in_per_address};
  Turns anonymous{1};
  Turns signing_in{1};
  Turns signing_in_after_failures{1};
  Bounded anonymous_count;
  Bounded sign_in_count;
  std::size_t threads = 0;
  /// Changed under the lock but for the end of a task, so read it under the lock only where a stale count errs
  /// toward a thread too few for a moment, never toward one too many.
  std::atomic<std::size_t> busy = 0;
  /// When a thread last began a task.
  std::chrono::steady_clock::time_point last_start;
  std::condition_variable stuck;
  bool watching = false;
  bool watcher_asleep = false;
  bool closed = false;
};

WorkQueue::WorkQueue(WorkQueueLimits limits) : shared_(std::make_shared<Shared>(limits)) {}

WorkQueue::~WorkQueue() {
  const std::scoped_lock lock(shared_->mutex);
  shared_->closed = true;
  shared_->wake.notify_all();
  shared_->stuck.notify_all();
}

bool WorkQueue::submit(Asker asker, std::string_view source, std::function<void()> task) {
  Shared& shared = *shared_;
  const std::scoped_lock lock(shared.mutex);
  if (!shared.push(asker, source, std::move(task))) return false;
  if (shared.runnable() == 0) return true;
  shared.wake.notify_one();
  if (shared.runnable() <= shared.threads - shared.busy || shared.threads >= shared.limits.max_threads) return true;
  // The PC's task never waits to see whether the threads are stuck.
  if (shared.threads < shared.limits.computing_threads || asker == Asker::ThisPc) {
    shared.start_thread(shared_);
  } else {
    shared.watch_if_short(shared_);
  }
  return true;
}

}  // namespace vendalune
