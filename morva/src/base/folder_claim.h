// Only one program may serve a data folder: two would each sell what the other has sold.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "base/files.h"

namespace vendalune {

/// This process's hold on a data folder. While it lives, no other claim on the folder succeeds, whoever makes it.
/// It ends with the process however that ends, and the programs that the process starts do not inherit it.
class FolderClaim {
 public:
  /// Takes over a handle of the system's that is open on the folder's lock file and holds its lock.
  explicit FolderClaim(std::intptr_t handle) : handle_(handle) {}
  FolderClaim(FolderClaim&& other) noexcept : handle_(std::exchange(other.handle_, NO_HANDLE)) {}
  FolderClaim& operator=(FolderClaim&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~FolderClaim();

 private:
  static constexpr std::intptr_t NO_HANDLE = -1;
  std::intptr_t handle_;
};

/// The file whose lock is the claim. It stays when the claim ends.
Path folder_lock_file(const Path& data_dir);

/// "the data folder /home/ana/.local/share/Vendalune is in use by another program"
std::string folder_in_use(const Path& data_dir);

/// "cannot claim the data folder /home/ana/.local/share/Vendalune: Permission denied"
Failure cannot_claim(const Path& data_dir, std::string_view reason);

// Each operating system has its own version of the following.

/// Creates the folder if need be, as `start_server` would, and claims it. Nothing when another process holds the
/// claim; a failure when the claim cannot be made at all, such as on a lock file of another user's.
Result<std::optional<FolderClaim>> claim_folder(const Path& data_dir);

}  // namespace vendalune
