// A claim on a file itself rather than on one of its names. A hard link, a bind-mounted file, a symbolic link and any
// spelling of the path all lead to the same claim, so that two programs cannot serve one file under two names, each
// with journal files of its own beside the name it was given.
//
// Any thread may use these.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/files.h"

namespace vendalune {

/// This process's hold on one file. While any copy of it lives, no other process can claim the file.
class FileClaim {
 public:
  /// Claims the file that `path` names now, following links; it is never created. None when another process holds
  /// it. A file that this process holds already is no refusal: the claims share one hold.
  static Result<std::optional<FileClaim>> take(const Path& path);

  /// Whether `path` still names the claimed file, rather than one that was put in its place.
  Result<bool> is_named_by(const Path& path) const;

  /// Whether the claimed file still has a name anywhere, so that one that no path names was moved rather than
  /// deleted.
  Result<bool> is_linked() const;

  /// Only `take` can make a hold.
  struct Hold;
  explicit FileClaim(std::shared_ptr<const Hold> hold) : hold_(std::move(hold)) {}

 private:
  std::shared_ptr<const Hold> hold_;
};

/// What tells one file from another on this system, whatever its names.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// Each operating system has its own version of the following.

/// A handle of the system's that holds a lock on a file which every other process sees.
struct LockedFile {
  std::intptr_t handle;
  FileIdentity identity;
};

/// Locks the file that `path` names, without writing to it. None when another process holds the lock.
Result<std::optional<LockedFile>> lock_file(const Path& path);

/// Closes the handle. A process must not do this while it has the file open in SQLite: on some systems closing any
/// handle of a file drops every lock that the process holds on it, SQLite's own included.
void release_locked_file(std::intptr_t handle);

/// The identity of the file that `path` names now, following links.
Result<FileIdentity> file_identity(const Path& path);

/// Whether the locked file still has a name. Where a file that is open cannot be deleted, always.
Result<bool> has_links(const LockedFile& file);

}  // namespace vendalune
