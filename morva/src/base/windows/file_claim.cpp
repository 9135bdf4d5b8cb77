// The lock is a byte-range lock far beyond anything that SQLite locks or reads. Windows keeps it for the file, whatever
// name or link the handle was opened by.
#include "base/file_claim.h"

#include "base/windows/win32.h"

namespace vendalune {
namespace {

/// SQLite locks bytes from 1 GiB on; this is the last byte that a lock can name.
constexpr DWORD CLAIMED_OFFSET_LOW = 0xFFFFFFFE;
constexpr DWORD CLAIMED_OFFSET_HIGH = 0x7FFFFFFF;

/// Shares everything, so that SQLite and a restore may open, write and replace the file as before.
Result<OwnedHandle> open_shared(const Path& path, DWORD access) {
  const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return windows_failure();
  return OwnedHandle(file);
}

Result<BY_HANDLE_FILE_INFORMATION> information_of(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return windows_failure();
  return information;
}

FileIdentity identity_of(const BY_HANDLE_FILE_INFORMATION& information) {
  return {.volume = information.dwVolumeSerialNumber,
          .index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

Result<std::optional<LockedFile>> lock_file(const Path& path) {
  TRY_ASSIGN(OwnedHandle file, open_shared(path, GENERIC_READ));
  TRY_ASSIGN(const auto information, information_of(file.get()));
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || GetFileType(file.get()) != FILE_TYPE_DISK) {
    return windows_failure(ERROR_INVALID_PARAMETER);
  }
  OVERLAPPED place{};
  place.Offset = CLAIMED_OFFSET_LOW;
  place.OffsetHigh = CLAIMED_OFFSET_HIGH;
  if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) {
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION) return std::nullopt;
    return windows_failure(error);
  }
  return LockedFile{.handle = reinterpret_cast<std::intptr_t>(file.release()), .identity = identity_of(information)};
}

void release_locked_file(std::intptr_t handle) {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

Result<FileIdentity> file_identity(const Path& path) {
  TRY_ASSIGN(const OwnedHandle file, open_shared(path, 0));
  TRY_ASSIGN(const auto information, information_of(file.get()));
  return identity_of(information);
}

}  // namespace vendalune
