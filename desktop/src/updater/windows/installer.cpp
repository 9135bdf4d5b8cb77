#include "updater/installer.h"

#include <fmt/core.h>

#include <cstdlib>

#include "base/windows/win32.h"
#include "shell/app_config.h"
#include "shell/own_executable.h"
#include "shell/single_instance.h"

namespace vendalune {
namespace {

Result<void> start_process(const Path& program, std::string_view arguments = "") {
  std::wstring command_line = to_utf16(fmt::format(R"("{}" {})", path_text(program), arguments));
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, /*bInheritHandles=*/FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    return windows_failure();
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return {};
}

/// In a folder of its own, because a program loads libraries from beside itself. The next update overwrites it.
Result<Path> save_installer(std::string_view download) {
  std::error_code error;
  const Path folder = std::filesystem::temp_directory_path(error) / APP_IDENTIFIER;
  if (error) return fail(error.message());
  TRY(create_private_folder(folder));
  Path installer = folder / "vendalune-setup.exe";
  TRY(write_private_file(installer, download));
  return installer;
}

}  // namespace

std::string_view update_platform() {
  return "windows-x86_64";
}

Result<void> install_download(std::string_view download) {
  TRY_ASSIGN(const Path program, own_executable());
  TRY_ASSIGN(const Path installer, save_installer(download));
  // The switches are those of desktop/config/windows/installer.nsi, which waits for this process to end.
  TRY(start_process(installer, "/P /D=" + path_text(program.parent_path())));
  std::_Exit(EXIT_SUCCESS);
}

void restart_program() {
  // Windows cannot replace a process by another, so the program that follows is a second start, which would otherwise
  // hand over to this process.
  release_instance();
  const auto program = own_executable();
  std::_Exit(program && start_process(*program) ? EXIT_SUCCESS : EXIT_FAILURE);
}

void reap_children_of_replaced_program() {
  // The restart above makes a new process, and Windows keeps no ended ones for their parent.
}

}  // namespace vendalune
