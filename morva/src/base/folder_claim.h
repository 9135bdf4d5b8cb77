// Only one program may serve a data folder: two would each sell what the other has sold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/file_claim.h"

namespace vendalune {

/// The file that holds all of a folder's data.
inline Path database_path(const Path& data_dir) {
  return data_dir / "vendalune.db";
}

/// Where SQLite keeps the journal of the file that `db_path` names: beside its real path, after every link. The path
/// itself when that cannot be told.
Path journal_base(const Path& db_path);

/// The names of the journal files beside `base`: "-wal" and "-shm".
std::array<Path, 2> journal_files(const Path& base);

/// The lock handle of a read-only folder that has no lock file, where the database alone can be claimed.
inline constexpr std::intptr_t NO_LOCK_FILE = -1;

/// This process's hold on a data folder and on its database file. While it lives, no other claim on the folder
/// succeeds, whoever makes it, nor one on another folder whose database is the same file under another name, nor one
/// on another folder whose database leads into this one, where SQLite would keep its journal beside ours.
/// It ends with the process however that ends, and the programs that the process starts do not inherit it.
class FolderClaim {
 public:
  /// Takes over a handle of the system's that is open on the folder's lock file and holds its lock, or
  /// `NO_LOCK_FILE`.
  FolderClaim(std::intptr_t handle, std::optional<FileClaim> database)
      : handle_(handle), real_handle_(NO_LOCK_FILE), database_(std::move(database)) {}
  /// Adds the lock of the folder that the database leads into, as `handle` above.
  FolderClaim(FolderClaim&& claim, std::intptr_t real_handle) : FolderClaim(std::move(claim)) {
    real_handle_ = real_handle;
  }
  FolderClaim(FolderClaim&& other) noexcept
      : handle_(std::exchange(other.handle_, NO_LOCK_FILE)),
        real_handle_(std::exchange(other.real_handle_, NO_LOCK_FILE)),
        database_(std::move(other.database_)) {}
  FolderClaim& operator=(FolderClaim&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(real_handle_, other.real_handle_);
    std::swap(database_, other.database_);
    return *this;
  }
  ~FolderClaim();

 private:
  std::intptr_t handle_;
  std::intptr_t real_handle_;
  std::optional<FileClaim> database_;
};

/// The file whose lock is the claim of the folder's name. It stays when the claim ends.
Path folder_lock_file(const Path& data_dir);

/// "the data folder /home/ana/.local/share/Vendalune is in use by another program"
std::string folder_in_use(const Path& data_dir);

/// "cannot claim the data folder /home/ana/.local/share/Vendalune: Permission denied"
Failure cannot_claim(const Path& data_dir, std::string_view reason);

/// Creates the folder if need be, as `start_server` would, and claims it with its database file, if there is one
/// yet. Nothing when another process holds either; a failure when the claim cannot be made at all, such as on a lock
/// file of another user's.
Result<std::optional<FolderClaim>> claim_folder(const Path& data_dir);

/// Claims the folder's database file, as `claim_folder` does, for a server that is about to open it. Nothing when
/// there is no file to claim; a failure that names the folder when another process holds the file, or the journal
/// that SQLite would open beside it.
Result<std::optional<FileClaim>> claim_database(const Path& data_dir);

// Each operating system has its own version of the following.

/// Locks the folder's lock file, which is made if need be, and gives its handle, or `NO_LOCK_FILE` when the folder is
/// read-only and has none. Nothing when another process holds it.
Result<std::optional<std::intptr_t>> lock_folder(const Path& data_dir);

void release_folder_lock(std::intptr_t handle);

}  // namespace vendalune
