#pragma once

#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>

namespace vendalune {

/// A value that any thread may use, because the only way to it leads through its lock. Readers share the lock; a
/// change may span a longer step, such as a database transaction, and every reader waits for the value that it
/// leaves.
template <class T>
class Guarded {
 public:
  T load() const {
    const std::shared_lock lock(mutex_);
    return value_;
  }

  /// The value, or nothing while a change is under way: for a thread that must never wait.
  std::optional<T> try_load() const {
    const std::shared_lock lock(mutex_, std::try_to_lock);
    if (!lock) return std::nullopt;
    return value_;
  }

  void store(T value) {
    update([&](T& held) { held = std::move(value); });
  }

  /// Gives what `change(value)` gives. Nothing that `change` waits for may wait for a reader.
  template <class Change>
  auto update(Change change) {
    const std::unique_lock lock(mutex_);
    return change(value_);
  }

 private:
  mutable std::shared_mutex mutex_;
  T value_{};
};

}  // namespace vendalune
