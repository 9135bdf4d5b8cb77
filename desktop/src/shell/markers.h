// The little that the desktop program remembers between runs: files in the data folder that count by being there.
#pragma once

#include <tuple>
#include <utility>

#include "base/files.h"

namespace vendalune {

/// A marker that cannot be written or removed stays as it was, and nobody is told.
class Marker {
 public:
  explicit Marker(Path path) : path_(std::move(path)) {}

  bool is_set() const { return path_exists(path_); }
  void set() const { std::ignore = write_private_file(path_, "1"); }
  void clear() const { std::ignore = remove_file(path_); }

  /// Runs `action` unless an earlier call has, in this run or any other.
  template <class Action>
  void once(Action action) const {
    if (is_set()) return;
    action();
    set();
  }

 private:
  Path path_;
};

inline Marker autostart_initialized_marker(const Path& data_dir) {
  return Marker(data_dir / "app-autostart-initialized");
}

inline Marker tray_hint_shown_marker(const Path& data_dir) {
  return Marker(data_dir / "app-tray-hint-shown");
}

inline Marker update_check_off_marker(const Path& data_dir) {
  return Marker(data_dir / "app-update-check-off");
}

}  // namespace vendalune
