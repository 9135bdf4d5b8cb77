#include "updater/installer.h"

#include <unistd.h>

#include <cstdlib>

#include "shell/own_executable.h"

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
  if (const auto program = own_executable()) ::execl(program->c_str(), program->c_str(), nullptr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace vendalune
