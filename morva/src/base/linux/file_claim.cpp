// The lock is a `flock`, which the kernel keeps for the file rather than for the name it was opened by, and which is
// independent of the POSIX locks that SQLite takes.
#include "base/file_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vendalune {
namespace {

Failure system_failure(int error) {
  return fail(std::generic_category().message(error));
}

FileIdentity identity_of(const struct stat& status) {
  return {.volume = static_cast<std::uint64_t>(status.st_dev), .index = static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

Result<std::optional<LockedFile>> lock_file(const Path& path) {
  // Read-only, so that a file on a read-only disk can be claimed too; not blocking, so that a pipe cannot stall it.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return system_failure(errno);
  struct stat status {};
  const int error = ::fstat(file, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
  if (error != 0) {
    ::close(file);
    return system_failure(error);
  }
  while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    const int refusal = errno;
    if (refusal == EINTR) continue;
    ::close(file);
    if (refusal == EWOULDBLOCK) return std::nullopt;
    return system_failure(refusal);
  }
  return LockedFile{.handle = file, .identity = identity_of(status)};
}

void release_locked_file(std::intptr_t handle) {
  ::close(static_cast<int>(handle));
}

Result<FileIdentity> file_identity(const Path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return system_failure(errno);
  return identity_of(status);
}

Result<bool> has_links(const LockedFile& file) {
  struct stat status {};
  if (::fstat(static_cast<int>(file.handle), &status) != 0) return system_failure(errno);
  return status.st_nlink > 0;
}

}  // namespace vendalune
