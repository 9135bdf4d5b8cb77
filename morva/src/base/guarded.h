#pragma once

#include <mutex>
#include <utility>

namespace vendalune {

/// A value that any thread may use, because the only way to it leads through its lock.
template <class T>
class Guarded {
 public:
  T load() const {
    const std::scoped_lock lock(mutex_);
    return value_;
  }

  void store(T value) {
    update([&](T& held) { held = std::move(value); });
  }

  /// Keep `change` brief: readers wait for it.
  template <class Change>
  void update(Change change) {
    const std::scoped_lock lock(mutex_);
    change(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace vendalune
