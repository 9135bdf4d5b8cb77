#pragma once

#include <functional>
#include <memory>

namespace vendalune {

/// Threads for work that blocks. One is started whenever none is free, up to `max_threads`, and retires when it has
/// been idle for a while. Any thread may submit.
class BlockingPool {
 public:
  explicit BlockingPool(std::size_t max_threads);
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;
  /// Does not wait: a running task finishes on its own, so it must own whatever it uses.
  ~BlockingPool();

  /// `task` must not throw.
  void submit(std::function<void()> task);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace vendalune
