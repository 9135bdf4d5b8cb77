#include "support/linux/serve_process.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>

namespace vendalune::test {
namespace {

/// Starts the server with its output going to `output`, and gives its id, or 0.
pid_t spawn_server(const Path& app_data, int output, std::optional<int> open_files) {
  // The shell sets the limit, both the soft and the hard one, and then becomes the server.
  std::string shell = "/bin/sh";
  std::string command_option = "-c";
  std::string command =
      fmt::format("{}exec \"$0\" --listen 127.0.0.1:0", open_files ? fmt::format("ulimit -n {} && ", *open_files) : "");
  std::string program = SERVE_PROGRAM;
  std::string variable = "APPDATA=" + path_text(app_data);
  const std::array<char*, 5> arguments{shell.data(), command_option.data(), command.data(), program.data(), nullptr};
  // Under AddressSanitizer, which the product build ignores: a quarantine keeps every freed byte for a while, and
  // the tests measure what the server takes and gives back.
  std::string sanitizer = "ASAN_OPTIONS=quarantine_size_mb=0:allocator_release_to_os_interval_ms=100";
  const std::array<char*, 3> environment{variable.data(), sanitizer.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, shell.c_str(), &actions, nullptr, arguments.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

std::string read_line(int input) {
  std::string line;
  for (char c = 0; read(input, &c, 1) == 1 && c != '\n';) line += c;
  return line;
}

}  // namespace

ServeProcess::ServeProcess(const Path& app_data, std::optional<int> open_files) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_ = spawn_server(app_data, ends[1], open_files);
  close(ends[1]);
  const std::string base_url = read_line(ends[0]);
  close(ends[0]);

  if (base_url.empty()) {
    kill();
    throw std::runtime_error("vendalune-serve did not start");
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
    if (line.starts_with(name)) return std::stoll(line.substr(name.size()));
  }
  throw std::runtime_error("vendalune-serve is not running");
}

void ServeProcess::kill() {
  if (pid_ == 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

}  // namespace vendalune::test
