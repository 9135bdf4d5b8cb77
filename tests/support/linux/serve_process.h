#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"

namespace vendalune::test {

struct ServeOptions {
  /// When given, all that the process may ever raise its limit of open files to.
  std::optional<int> open_files;
  /// Shell commands, such as mounts, that run first in a mount namespace of the server's own, which nothing else
  /// sees and which ends with it.
  std::string in_own_mounts;
  /// When given, the server runs pinned to this many of the cores that this process may use.
  std::optional<int> cores;
};

/// How vendalune-serve ended.
struct ServeEnd {
  /// Its exit code, or 128 and the signal.
  int status = 0;
  std::string errors;
};

/// vendalune-serve as a process of its own, on a free port. It is killed when this ends.
class ServeProcess {
 public:
  /// Returns once it listens. It keeps its data in the folder "Vendalune" under `app_data`.
  explicit ServeProcess(const Path& app_data, const ServeOptions& options = {});
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;
  ~ServeProcess() { kill(); }

  std::uint16_t port() const { return port_; }
  /// The most memory that it has had resident so far.
  std::int64_t peak_memory_kib() const;
  /// The memory that it has resident now.
  std::int64_t memory_kib() const;

  /// Sends it a signal, such as SIGTERM, or SIGSTOP and SIGCONT to hold it still meanwhile.
  void signal(int number) const;

  /// Waits until it ends of itself, for at most 30 s, after which it is killed.
  ServeEnd wait();
  /// Gives it no chance to finish anything.
  void kill();

 private:
  /// A figure of /proc/<pid>/status, in KiB.
  std::int64_t status_figure(std::string_view name) const;

  pid_t pid_ = 0;
  int errors_ = -1;
  std::uint16_t port_ = 0;
};

/// Starts vendalune-serve as `ServeProcess` would, for a start that is to fail: waits until it ends, and throws if it
/// listens instead.
ServeEnd serve_until_it_ends(const Path& app_data, const ServeOptions& options = {});

/// Whether this process may make mount namespaces and mounts; when not, why.
std::optional<std::string> cannot_mount();

}  // namespace vendalune::test
