// The claim of the name is a lock on the open lock file, which the kernel drops when the last descriptor of it closes.
#include "base/folder_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/linux/descriptor.h"

namespace vendalune {
namespace {

Failure claim_failure(const Path& data_dir, int error) {
  return cannot_claim(data_dir, std::generic_category().message(error));
}

/// Neither a link nor a pipe that another user left in its place may take the claim, or stall it.
constexpr int LOCK_FILE_FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

}  // namespace

void release_folder_lock(std::intptr_t handle) {
  ::close(static_cast<int>(handle));
}

Result<std::optional<std::intptr_t>> lock_folder(const Path& data_dir) {
  const Path lock_file = folder_lock_file(data_dir);
  int file = ::open(lock_file.c_str(), O_RDWR | O_CREAT | LOCK_FILE_FLAGS, S_IRUSR | S_IWUSR);
  // A lock needs no writing, and a read-only folder can be served: its pages say why nothing can be changed.
  if (file < 0 && errno == EROFS) {
    file = ::open(lock_file.c_str(), O_RDONLY | LOCK_FILE_FLAGS);
    if (file < 0 && errno == ENOENT) return NO_LOCK_FILE;
  }
  if (file < 0) return claim_failure(data_dir, errno);
  Descriptor held(file);
  struct stat status {};
  if (::fstat(file, &status) != 0) return claim_failure(data_dir, errno);
  if (!S_ISREG(status.st_mode)) return claim_failure(data_dir, EINVAL);

  while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    if (errno != EINTR) return claim_failure(data_dir, errno);
  }
  return held.release();
}

}  // namespace vendalune
