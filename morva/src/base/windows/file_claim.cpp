// The lock is a named mutex of the whole machine, named after the file's volume and index, which Windows keeps the same
// for every name and link of the file. A handle kept open on the file itself would do as well, but Windows would then
// refuse to replace the file, which is how a restore puts a backup in its place.
#include "base/file_claim.h"

#include <fmt/core.h>

#include "base/windows/win32.h"

namespace vendalune {
namespace {

/// Shares everything, and asks for no access, so that it hinders nobody.
Result<OwnedHandle> open_shared(const Path& path) {
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return windows_failure();
  return OwnedHandle(file);
}

Result<BY_HANDLE_FILE_INFORMATION> information_of(const Path& path) {
  TRY_ASSIGN(const OwnedHandle file, open_shared(path));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) return windows_failure();
  return information;
}

FileIdentity identity_of(const BY_HANDLE_FILE_INFORMATION& information) {
  return {.volume = information.dwVolumeSerialNumber,
          .index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

Result<std::optional<LockedFile>> lock_file(const Path& path) {
  TRY_ASSIGN(const auto information, information_of(path));
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return windows_failure(ERROR_INVALID_PARAMETER);
  const FileIdentity identity = identity_of(information);
  // Of the whole machine, so that a program of another session or account is seen too.
  const std::wstring name =
      to_utf16(fmt::format(R"(Global\Vendalune.file.{:x}.{:x})", identity.volume, identity.index));
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  if (!mutex) {
    // Another account's program made it.
    if (error == ERROR_ACCESS_DENIED) return std::nullopt;
    return windows_failure(error);
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return std::nullopt;
  }
  return LockedFile{.handle = reinterpret_cast<std::intptr_t>(mutex), .identity = identity};
}

void release_locked_file(std::intptr_t handle) {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

Result<FileIdentity> file_identity(const Path& path) {
  TRY_ASSIGN(const auto information, information_of(path));
  return identity_of(information);
}

// SQLite opens the file without letting others delete it, so a served file that no path names was moved.
Result<bool> has_links(const LockedFile& /*file*/) {
  return true;
}

}  // namespace vendalune
