#include "shell/own_executable.h"

namespace vendalune {

Result<Path> own_executable() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return fail(error.message());
  // The kernel adds this once the file has been replaced, as by an update.
  constexpr std::string_view replaced = " (deleted)";
  if (path.ends_with(replaced)) path.resize(path.size() - replaced.size());
  return Path(path);
}

}  // namespace vendalune
