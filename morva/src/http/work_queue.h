// The threads that run the work behind requests, and the order in which that work waits for them. Work is served by
// who asks for it: the PC first, then whoever has signed in, then anybody. Anonymous work may hold only a few
// threads at once, and one per address, and only so many of it may wait: so a crowd that needs no session can take
// neither the machine's cores, nor the threads, nor the place in line that the PC and the staff need. Sign-ins, each
// a password's hash, have a line and a few threads of their own, so that a crowd guessing passwords never holds up a
// page or a refusal; and in it an address that has not failed lately goes ahead of those that have.
// Any thread may submit.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "base/cores.h"

namespace vendalune {

/// Who asks for a piece of work, and for what: in the order in which they are served.
enum class Asker {
  ThisPc,
  SignedIn,
  /// Anybody, for work that needs no password's hash: a page, or the refusal of a session that has ended.
  Anonymous,
  /// Anybody, to sign in, from an address whose sign-ins have not failed lately; but only one at a time of each
  /// address, whose others wait with...
  SigningIn,
  /// ... and from one whose sign-ins have.
  SigningInAfterFailures,
};

/// A few cores, so that the crowd's pages and refusals leave the rest of the machine free.
inline std::size_t default_anonymous_running() {
  return crowd_share_of_cores();
}

/// Twice the cores: enough threads to keep every core busy while some of them wait a moment on the disk or a lock.
inline std::size_t default_computing_threads() {
  return 2 * usable_cores();
}

struct WorkQueueLimits {
  std::size_t max_threads = 512;
  /// Threads started as soon as work waits for one. More would only wait for the cores, each keeping an allocator's
  /// arena of its own.
  std::size_t computing_threads = default_computing_threads();
  /// Beyond `computing_threads`, one more thread starts only when work waits, every thread is busy and none has
  /// begun a task for this long: they are all stuck, on a lock or on another program, and would hold up the rest.
  std::chrono::milliseconds stuck_after{5};
  /// The tasks of one signed-in address that run at once: a page's few requests side by side, but never a flood.
  std::size_t signed_in_per_address = 2;
  /// Anonymous tasks that run at once, other than sign-ins.
  std::size_t anonymous_running = default_anonymous_running();
  /// Sign-ins that run at once: so many hashes of the crowd, and no more, share the cores with everybody else.
  std::size_t sign_ins_running = crowd_share_of_cores();
  /// Anonymous tasks, and sign-ins, that may each wait at once; a further one is refused.
  std::size_t anonymous_waiting = 4096;
};

/// A thread is started whenever a task could run and no thread is free, up to `computing_threads`, and beyond them
/// up to `max_threads` while the running ones are stuck, or at once for the PC's task; it retires when it has been
/// idle for a while. The PC's tasks run in the order they came; all others take turns by address, so that no
/// address waits behind the tasks of another.
class WorkQueue {
 public:
  explicit WorkQueue(WorkQueueLimits limits = {});
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;
  /// Does not wait: a running task finishes on its own, so it must own whatever it uses. Tasks that wait are dropped
  /// unrun once no thread is left.
  ~WorkQueue();

  /// `source` is the address that asks, by which work takes turns. `task` must not throw. False, and `task` dropped
  /// unrun, when the line of its kind of anonymous work is full.
  bool submit(Asker asker, std::string_view source, std::function<void()> task);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vendalune
