// The claim is a lock on an open file, which the kernel drops when the last descriptor of it closes.
#include "base/folder_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vendalune {
namespace {

Failure claim_failure(const Path& data_dir, int error) {
  return cannot_claim(data_dir, std::generic_category().message(error));
}

}  // namespace

FolderClaim::~FolderClaim() {
  if (handle_ != NO_HANDLE) ::close(static_cast<int>(handle_));
}

Result<std::optional<FolderClaim>> claim_folder(const Path& data_dir) {
  TRY(prefix_fault("create data dir: ", create_private_folder(data_dir)));
  // Neither a link nor a pipe that another user left in its place may take the claim, or stall it.
  const int file = ::open(folder_lock_file(data_dir).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          S_IRUSR | S_IWUSR);
  if (file < 0) return claim_failure(data_dir, errno);
  FolderClaim claim(file);
  struct stat status {};
  if (::fstat(file, &status) != 0) return claim_failure(data_dir, errno);
  if (!S_ISREG(status.st_mode)) return claim_failure(data_dir, EINVAL);

  while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    if (errno != EINTR) return claim_failure(data_dir, errno);
  }
  return claim;
}

}  // namespace vendalune
