// The copies of the database that were made before upgrades, known by their file names alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/files.h"

namespace vendalune {

struct BackupEntry {
  /// YYYYMMDD-HHMMSS, in UTC.
  std::string stamp;
  /// Tells apart the backups of one second, from 1.
  std::uint32_t counter = 1;
  std::string file_name;
};

/// Appended to a backup's name while it is being written and checked.
inline constexpr std::string_view UNFINISHED_SUFFIX = ".tmp";
/// Appended to a database's name for the files that SQLite may keep beside it.
inline constexpr std::array<std::string_view, 3> SIDE_FILE_SUFFIXES{"-wal", "-shm", "-journal"};

inline Path backups_folder(const Path& data_dir) {
  return data_dir / "backups";
}

/// Oldest first. A folder that is missing or unreadable has none.
std::vector<BackupEntry> list_backups(const Path& folder);

/// The names of backups that were still being written or checked, with their side files:
/// "vendalune-v3-20261203-101805.db.tmp" and "vendalune-v3-20261203-101805.db.tmp-journal". Nothing in `folder` that is
/// not named so.
std::vector<std::string> list_unfinished_backups(const Path& folder);

struct BackupFolder {
  Path path;
  /// Oldest first.
  std::vector<BackupEntry> entries;
};

/// Nothing until an upgrade has made the folder.
std::optional<BackupFolder> read_backup_folder(const Path& data_dir);

/// A name that is free, also with ".tmp" appended, and that sorts after the other backups of that second.
std::string next_backup_name(const Path& folder, std::int64_t schema_version, UnixTime now);

}  // namespace vendalune
