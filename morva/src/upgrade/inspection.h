// Looking into a database file without changing it or leaving anything beside it.
#pragma once

#include "db/db.h"

namespace vendalune {

/// Read-only where SQLite can read the file that way, and otherwise read-write; it never creates the file.
Result<Db> open_db_for_read(const Path& path);

/// Fails with the first complaint of SQLite's integrity check.
Result<void> check_integrity(Db& db);

/// Even a read-only connection leaves "-wal" and "-shm" files behind. Declared before the connection, this removes
/// those that were not there at first, unless the "-wal" file holds anything: that may be the only copy of a commit.
class SideFileSweeper {
 public:
  explicit SideFileSweeper(const Path& db_path);
  SideFileSweeper(const SideFileSweeper&) = delete;
  SideFileSweeper& operator=(const SideFileSweeper&) = delete;
  ~SideFileSweeper();

 private:
  Path wal_;
  Path shm_;
  bool had_wal_;
  bool had_shm_;
};

}  // namespace vendalune
