#include "updater/installer.h"

#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "shell/own_executable.h"
#include "shell/single_instance.h"

namespace vendalune {
namespace {

Result<void> replace_program(const Path& program, const Path& staged, std::string_view content) {
  TRY(write_private_file(staged, content));
  std::error_code error;
  const auto permissions = std::filesystem::status(program, error).permissions();
  if (!error) std::filesystem::permissions(staged, permissions, error);
  if (error) return fail(error.message());
  TRY(flush_to_disk(staged));
  return rename_with_retry(staged, program);
}

}  // namespace

std::string_view update_platform() {
  return "linux-x86_64";
}

Result<void> install_download(std::string_view download) {
  // A release that was signed for Windows has a good signature too, and would leave nothing that starts.
  if (!download.starts_with("\177ELF")) return fail("the download is not a Linux program");

  TRY_ASSIGN(const Path program, own_executable());
  const Path staged = with_suffix(program, ".new");
  auto replaced = replace_program(program, staged, download);
  if (!replaced) std::ignore = remove_file(staged);
  return replaced;
}

void restart_program() {
  // The claim would end with the call below, which closes it as it closes every other descriptor.
  release_instance();
  if (const auto program = own_executable()) ::execl(program->c_str(), program->c_str(), nullptr);
  std::_Exit(EXIT_FAILURE);
}

void reap_children_of_replaced_program() {
  // A program that has just started has no children of its own. Those that it has were started by the one that it
  // replaced, such as the web engine's helpers, which end once their connections to it have closed. The main thread
  // is still the only one, and the kernel gave it the children of all the others.
  std::vector<pid_t> children;
  std::ifstream list(fmt::format("/proc/self/task/{}/children", ::getpid()));
  for (pid_t child = 0; list >> child;) children.push_back(child);
  if (children.empty()) return;

  std::thread([children = std::move(children)] {
    for (const pid_t child : children) {
      while (::waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
      }
    }
  }).detach();
}

}  // namespace vendalune
