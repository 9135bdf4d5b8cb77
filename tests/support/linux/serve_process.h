#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/files.h"

namespace vendalune::test {

/// vendalune-serve as a process of its own, on a free port. It is killed when this ends.
class ServeProcess {
 public:
  /// Returns once it listens. It keeps its data in the folder "Vendalune" under `app_data`. A limit of open files,
  /// when given, is all that the process may ever raise its own to.
  explicit ServeProcess(const Path& app_data, std::optional<int> open_files = std::nullopt);
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;
  ~ServeProcess() { kill(); }

  std::uint16_t port() const { return port_; }
  /// The most memory that it has had resident so far.
  std::int64_t peak_memory_kib() const;
  /// The memory that it has resident now.
  std::int64_t memory_kib() const;

  /// Gives it no chance to finish anything.
  void kill();

 private:
  /// A figure of /proc/<pid>/status, in KiB.
  std::int64_t status_figure(std::string_view name) const;

  pid_t pid_ = 0;
  std::uint16_t port_ = 0;
};

}  // namespace vendalune::test
