// The claim of the name is the lock file opened for this process alone, which Windows shares with nobody until it is
// closed.
#include "base/folder_claim.h"

#include "base/windows/win32.h"

namespace vendalune {

void release_folder_lock(std::intptr_t handle) {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

Result<std::optional<std::intptr_t>> lock_folder(const Path& data_dir) {
  const Path lock_file = folder_lock_file(data_dir);
  // Not inherited, so that an installer that this process starts does not hold the folder after it.
  HANDLE file = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, /*dwShareMode=*/0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  // A lock needs no writing, and a read-only folder can be served: its pages say why nothing can be changed.
  if (error == ERROR_WRITE_PROTECT) {
    file = CreateFileW(lock_file.c_str(), GENERIC_READ, /*dwShareMode=*/0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_FILE_NOT_FOUND) return NO_LOCK_FILE;
  }
  if (error == ERROR_SUCCESS) return reinterpret_cast<std::intptr_t>(file);
  if (error == ERROR_SHARING_VIOLATION) return std::nullopt;
  return cannot_claim(data_dir, windows_failure(error).value().text);
}

}  // namespace vendalune
