/*
 * Runs the server as a separate process and watches it from outside, through its pipes, its exit
 * status and `/proc`. `spawn_server` builds the command and returns the process id with the read
 * ends of both pipes. The first line on standard output is the address that the server listens on,
 * and an empty line means that it did not start. `ServeProcess` keeps a server that runs, while
 * `serve_until_it_ends` is for one that is expected to refuse to start.
 */
#include "support/linux/serve_process.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <vector>

namespace vendalune::test {
namespace {

struct Started {
  pid_t pid = 0;
  /// The ends from which its standard output and error are read.
  int output = -1;
  int errors = -1;
};

/// The last `count` of the cores that this process may use, as a list for taskset: "12,13,14". The last, since a
/// program pinned by hand more often takes the first.
std::string last_cores(int count) {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) throw std::runtime_error("no affinity mask");
  std::string cores;
  // Counts down from the highest core and skips those outside the mask. With cores 0 to 7 allowed
  // and two asked for, the list is `7,6`.
  for (int core = CPU_SETSIZE - 1; core >= 0 && count > 0; --core) {
    if (!CPU_ISSET(core, &mask)) continue;
    cores += fmt::format("{}{}", cores.empty() ? "" : ",", core);
    --count;
  }
  if (count > 0) throw std::runtime_error("fewer cores than asked for");
  return cores;
}

/// Starts the server through the shell, which sets the limits, mounts and cores, and then becomes the server.
Started spawn_server(const Path& app_data, const ServeOptions& options) {
  // `exec` puts the server in the place of the shell, so the process id from the spawn is the
  // server's own and signals and `/proc` figures reach it. `$0` is the word after the command, the
  // program's path, which therefore needs no escaping.
  std::string command =
      fmt::format("{}exec {}\"$0\" --listen 127.0.0.1:0",
                  options.open_files ? fmt::format("ulimit -n {} && ", *options.open_files) : "",
                  options.cores ? fmt::format("/usr/bin/taskset -c {} ", last_cores(*options.cores)) : "");
  if (!options.in_own_mounts.empty()) command = options.in_own_mounts + " && " + command;
  std::vector<std::string> words;
  // A mount namespace of its own with private propagation keeps the mounts of `in_own_mounts` away
  // from the rest of the machine.
  if (!options.in_own_mounts.empty()) words = {"/usr/bin/unshare", "--mount", "--propagation", "private"};
  for (std::string word : {std::string("/bin/sh"), std::string("-c"), command, std::string(SERVE_PROGRAM)}) {
    words.push_back(std::move(word));
  }
  std::vector<char*> arguments;
  // These pointers lead into the strings in `words`, which must not grow or change until the spawn
  // is done.
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::string variable = "APPDATA=" + path_text(app_data);
  std::string path = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
  // Under AddressSanitizer, which the product build ignores: a quarantine keeps every freed byte for a while, and
  // the tests measure what the server takes and gives back.
  std::string sanitizer = "ASAN_OPTIONS=quarantine_size_mb=0:allocator_release_to_os_interval_ms=100";
  // This is the whole environment: nothing is inherited from the test process, so its settings
  // cannot alter a run.
  const std::array<char*, 4> environment{variable.data(), path.data(), sanitizer.data(), nullptr};

  std::array<int, 2> output{};
  std::array<int, 2> errors{};
  // With `O_CLOEXEC` the child does not keep the original pipe ends. The copies made by `adddup2`
  // lack the flag and stay open as its output and error.
  if (pipe2(output.data(), O_CLOEXEC) != 0 || pipe2(errors.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // The write ends must be closed here, or reading would never reach the end of input after the
  // server has gone.
  close(output[1]);
  close(errors[1]);
  return {.pid = error == 0 ? pid : 0, .output = output[0], .errors = errors[0]};
}

// Reads one byte at a time so that nothing after the line break is taken. At the end of input it
// returns what it has, which may be empty.
std::string read_line(int input) {
  std::string line;
  for (char c = 0; read(input, &c, 1) == 1 && c != '\n';) line += c;
  return line;
}

std::string read_all(int input) {
  std::string text;
  std::array<char, 4096> buffer{};
  for (ssize_t count = 0; (count = read(input, buffer.data(), buffer.size())) > 0;) text.append(buffer.data(), count);
  return text;
}

}  // namespace

ServeProcess::ServeProcess(const Path& app_data, const ServeOptions& options) {
  const Started started = spawn_server(app_data, options);
  pid_ = started.pid;
  errors_ = started.errors;
  const std::string base_url = read_line(started.output);
  close(started.output);

  // No address means that the server ended or never ran, so its status and error text go into the
  // exception.
  if (base_url.empty()) {
    const ServeEnd end = wait();
    throw std::runtime_error(fmt::format("vendalune-serve did not start, status {}: {}", end.status, end.errors));
  }
  port_ = static_cast<std::uint16_t>(std::stoi(base_url.substr(base_url.rfind(':') + 1)));
}

std::int64_t ServeProcess::peak_memory_kib() const {
  return status_figure("VmHWM:");
}

std::int64_t ServeProcess::memory_kib() const {
  return status_figure("VmRSS:");
}

std::int64_t ServeProcess::status_figure(std::string_view name) const {
  std::ifstream status(fmt::format("/proc/{}/status", pid_));
  for (std::string line; std::getline(status, line);) {
    // A line reads like `VmRSS:     5120 kB`; `stoll` skips the blanks and stops before the unit,
    // which gives 5120.
    if (line.starts_with(name)) return std::stoll(line.substr(name.size()));
  }
  throw std::runtime_error("vendalune-serve is not running");
}

void ServeProcess::signal(int number) const {
  if (pid_ != 0) ::kill(pid_, number);
}

// Expects the server to end by itself or after a `signal`. It polls every 10 ms and, after 30
// seconds, kills the process, so a hanging server fails a test instead of blocking it.
ServeEnd ServeProcess::wait() {
  ServeEnd end;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (pid_ != 0 && waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) ::kill(pid_, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = 0;
  // Follows the shell's convention: a process ended by SIGKILL, signal 9, gives 137.
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (errors_ >= 0) {
    end.errors = read_all(errors_);
    close(errors_);
    errors_ = -1;
  }
  return end;
}

void ServeProcess::kill() {
  if (pid_ != 0) {
    ::kill(pid_, SIGKILL);
    // Collects the ended process, which would otherwise stay as a zombie. Its id is then cleared,
    // so a second call does nothing.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  if (errors_ >= 0) close(std::exchange(errors_, -1));
}

ServeEnd serve_until_it_ends(const Path& app_data, const ServeOptions& options) {
  const Started started = spawn_server(app_data, options);
  const std::string base_url = read_line(started.output);
  close(started.output);
  int status = 0;
  // A server that did start would run on, so it has to be killed before the blocking `waitpid`.
  if (!base_url.empty()) ::kill(started.pid, SIGKILL);
  waitpid(started.pid, &status, 0);
  ServeEnd end{.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
               .errors = read_all(started.errors)};
  close(started.errors);
  if (!base_url.empty()) throw std::runtime_error("vendalune-serve started and served " + base_url);
  return end;
}

// Tries a real mount, since the user id alone does not tell whether it is allowed. The namespace
// ends with the command and takes the mount with it. An empty result means that mounting works.
std::optional<std::string> cannot_mount() {
  const int status = std::system(
      "/usr/bin/unshare --mount --propagation private /bin/sh -c "
      "'mount -t tmpfs none /mnt' 2>/dev/null");
  if (status == 0) return std::nullopt;
  return "this process may not make a mount namespace and mount in it (root is needed)";
}

}  // namespace vendalune::test
