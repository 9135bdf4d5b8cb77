/*
 * Opens a database for a look, checks its integrity and clears away the side files that the look
 * produced. The sweeper notes at its construction which side files exist, so it must be built
 * before the connection and destroyed after it.
 */
#include "upgrade/inspection.h"

#include <fmt/core.h>

namespace vendalune {
namespace {

Result<Db> open_db_readonly(const Path& path) {
  TRY_ASSIGN(Db db, open_db_file(path, OpenMode::ReadOnly));
  // Opening reads nothing yet.
  TRY(db_integer(db, "SELECT count(*) FROM sqlite_master"));
  return db;
}

// A link counts as neither, since it is not followed, and a size that cannot be read is not taken
// for zero.
bool is_absent_or_empty(const Path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_type type = fs::symlink_status(path, error).type();
  return type == fs::file_type::not_found || (type == fs::file_type::regular && fs::file_size(path, error) == 0);
}

}  // namespace

Result<Db> open_db_for_read(const Path& path) {
  auto read_only = open_db_readonly(path);
  if (read_only) return read_only;
  // The text of both faults is kept, as the first may be the real cause.
  return prefix_fault(fmt::format("ro: {}; rw: ", read_only.error().text), open_db_file(path, OpenMode::ReadWrite));
}

Result<void> check_integrity(Db& db) {
  TRY_ASSIGN(const Rows verdict, db_query(db, "PRAGMA integrity_check"));
  // SQLite answers with the single row "ok", or with rows of complaints.
  if (verdict.size() == 1 && verdict.front().text(0) == "ok") return {};
  return fail(verdict.empty() ? "" : verdict.front().text(0));
}

SideFileSweeper::SideFileSweeper(const Path& db_path)
    : wal_(with_suffix(db_path, "-wal")),
      shm_(with_suffix(db_path, "-shm")),
      had_wal_(path_exists(wal_)),
      had_shm_(path_exists(shm_)) {}

SideFileSweeper::~SideFileSweeper() {
  if (!is_absent_or_empty(wal_)) return;
  if (!had_wal_) std::ignore = remove_file(wal_);
  if (!had_shm_) std::ignore = remove_file(shm_);
}

}  // namespace vendalune
