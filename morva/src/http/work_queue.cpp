#include "http/work_queue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace vendalune {
namespace {

using Task = std::function<void()>;

/// The anonymous tasks of one address.
struct Line {
  std::deque<Task> tasks;
  bool running = false;
};

}  // namespace

std::size_t default_anonymous_running() {
  return std::max<std::size_t>(1, std::thread::hardware_concurrency() / 4);
}

struct WorkQueue::Shared {
  explicit Shared(WorkQueueLimits given) : limits(given) {}

  /// The tasks that a free thread could take now.
  std::size_t runnable() const {
    const std::size_t room = limits.anonymous_running - std::min(limits.anonymous_running, anonymous_running);
    return this_pc.size() + signed_in.size() + std::min(turns.size(), room);
  }

  /// The next task in the order of service, with the address whose turn it is, if it is anonymous.
  std::pair<Task, std::optional<std::string>> take() {
    for (std::deque<Task>* line : {&this_pc, &signed_in}) {
      if (line->empty()) continue;
      Task task = std::move(line->front());
      line->pop_front();
      return {std::move(task), std::nullopt};
    }
    std::string source = std::move(turns.front());
    turns.pop_front();
    Line& line = anonymous[source];
    Task task = std::move(line.tasks.front());
    line.tasks.pop_front();
    line.running = true;
    ++anonymous_running;
    --anonymous_waiting;
    return {std::move(task), std::move(source)};
  }

  /// The address may take its next turn, behind those that wait already.
  void finish_turn(const std::string& source) {
    --anonymous_running;
    const auto line = anonymous.find(source);
    line->second.running = false;
    if (line->second.tasks.empty()) {
      anonymous.erase(line);
    } else {
      turns.push_back(source);
    }
    if (runnable() > 0) wake.notify_one();
  }

  void work() {
    constexpr std::chrono::seconds patience(10);
    std::unique_lock lock(mutex);
    while (wake.wait_for(lock, patience, [&] { return closed || runnable() > 0; }) && !closed) {
      auto [task, source] = take();
      ++busy;
      lock.unlock();
      task();
      // Outside the lock, because what the task owned may include this queue.
      task = nullptr;
      lock.lock();
      --busy;
      if (source) finish_turn(*source);
    }
    --threads;
  }

  const WorkQueueLimits limits;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> this_pc;
  std::deque<Task> signed_in;
  std::unordered_map<std::string, Line> anonymous;
  /// The addresses with an anonymous task that may run as soon as there is room, in the order of their turns.
  std::deque<std::string> turns;
  std::size_t anonymous_waiting = 0;
  std::size_t anonymous_running = 0;
  std::size_t threads = 0;
  std::size_t busy = 0;
  bool closed = false;
};

WorkQueue::WorkQueue(WorkQueueLimits limits) : shared_(std::make_shared<Shared>(limits)) {}

WorkQueue::~WorkQueue() {
  const std::scoped_lock lock(shared_->mutex);
  shared_->closed = true;
  shared_->wake.notify_all();
}

bool WorkQueue::submit(Asker asker, std::string_view source, std::function<void()> task) {
  Shared& shared = *shared_;
  const std::scoped_lock lock(shared.mutex);
  switch (asker) {
    case Asker::ThisPc: shared.this_pc.push_back(std::move(task)); break;
    case Asker::SignedIn: shared.signed_in.push_back(std::move(task)); break;
    case Asker::Anonymous: {
      if (shared.anonymous_waiting >= shared.limits.anonymous_waiting) return false;
      Line& line = shared.anonymous[std::string(source)];
      line.tasks.push_back(std::move(task));
      ++shared.anonymous_waiting;
      if (!line.running && line.tasks.size() == 1) shared.turns.emplace_back(source);
      break;
    }
  }
  if (shared.runnable() == 0) return true;
  shared.wake.notify_one();
  if (shared.runnable() <= shared.threads - shared.busy || shared.threads == shared.limits.max_threads) return true;
  try {
    std::thread(&Shared::work, shared_).detach();
    ++shared.threads;
  } catch (const std::system_error&) {
    // The system has no thread to spare, so the task waits for one of ours.
  }
  return true;
}

}  // namespace vendalune
