// The claim is the lock file opened for this process alone, which Windows shares with nobody until it is closed.
#include "base/folder_claim.h"

#include "base/windows/win32.h"

namespace vendalune {

FolderClaim::~FolderClaim() {
  if (handle_ != NO_HANDLE) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

Result<std::optional<FolderClaim>> claim_folder(const Path& data_dir) {
  TRY(prefix_fault("create data dir: ", create_private_folder(data_dir)));
  // Not inherited, so that an installer that this process starts does not hold the folder after it.
  const HANDLE file = CreateFileW(folder_lock_file(data_dir).c_str(), GENERIC_READ | GENERIC_WRITE, /*dwShareMode=*/0,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return FolderClaim(reinterpret_cast<std::intptr_t>(file));
  const DWORD error = GetLastError();
  if (error == ERROR_SHARING_VIOLATION) return std::nullopt;
  return cannot_claim(data_dir, windows_failure(error).value().text);
}

}  // namespace vendalune
