/*
 * Asks Windows for the path of the running program's file.
 */
#include "shell/own_executable.h"

#include "base/windows/win32.h"

namespace vendalune {

Result<Path> own_executable() {
  constexpr DWORD longest_path = 32768;
  std::wstring path(longest_path, L'\0');
  // Cuts the buffer to the length returned, which is 0 on failure.
  path.resize(GetModuleFileNameW(nullptr, path.data(), longest_path));
  if (path.empty()) return windows_failure();
  return Path(path);
}

}  // namespace vendalune
