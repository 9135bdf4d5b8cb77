// The watch on the served file, which sees what becomes of it whether or not requests come.
//
// Any thread may make and end one.
#pragma once

#include <memory>
#include <thread>

#include "routes/app_state.h"

namespace vendalune {

/// Checks a few times a second what the path leads to and whether the file can still be read, and ends the serving
/// when it is no longer the served file with its journal, or cannot be read. It stops when this ends.
class FileWatch {
 public:
  explicit FileWatch(std::shared_ptr<AppState> state);

 private:
  std::jthread thread_;
};

}  // namespace vendalune
