// The threads that run the work behind requests, and the order in which that work waits for them. Work is served by
// who asks for it: the PC first, then whoever has signed in, then anybody. Anonymous work may hold only a few
// threads at once, and one per address, and only so many of it may wait: so a crowd that needs no session can take
// neither the machine's cores, nor the threads, nor the place in line that the PC and the staff need.
// Any thread may submit.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace vendalune {

/// Who asks for a piece of work, in the order in which they are served.
enum class Asker { ThisPc, SignedIn, Anonymous };

/// A few cores, so that the crowd's sign-ins, each a hash of tens of milliseconds, leave the rest of the machine free.
std::size_t default_anonymous_running();

struct WorkQueueLimits {
  std::size_t max_threads = 512;
  /// Anonymous tasks that run at once.
  std::size_t anonymous_running = default_anonymous_running();
  /// Anonymous tasks that wait at once; a further one is refused.
  std::size_t anonymous_waiting = 4096;
};

/// A thread is started whenever a task could run and no thread is free, up to `max_threads`; it retires when it has
/// been idle for a while. Tasks of the same asker run in the order they came, but anonymous ones take turns by
/// address, so that no address waits behind the tasks of another.
class WorkQueue {
 public:
  explicit WorkQueue(WorkQueueLimits limits = {});
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;
  /// Does not wait: a running task finishes on its own, so it must own whatever it uses. Tasks that wait are dropped
  /// unrun once no thread is left.
  ~WorkQueue();

  /// `source` is the address that asks, by which anonymous work takes turns. `task` must not throw. False, and
  /// `task` dropped unrun, when the line of anonymous work is full.
  bool submit(Asker asker, std::string_view source, std::function<void()> task);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vendalune
