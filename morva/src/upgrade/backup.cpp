/*
 * Makes checked backups of the database, thins out old ones, and puts a backup in the database's
 * place. Both ways work on a file under a temporary name and rename it at the end, so that an
 * interruption leaves no half-written file under the final name. What an interruption does leave
 * is cleared by `remove_leftovers`.
 */
#include "upgrade/backup.h"

#include <fmt/core.h>

#include "upgrade/backup_list.h"
#include "upgrade/inspection.h"
#include "upgrade/schema.h"

namespace vendalune {
namespace {

constexpr std::size_t BACKUPS_KEPT = 10;

void remove_side_files(const Path& copy) {
  for (const std::string_view suffix : SIDE_FILE_SUFFIXES) std::ignore = remove_file(with_suffix(copy, suffix));
}

void remove_copy(const Path& copy) {
  std::ignore = remove_file(copy);
  remove_side_files(copy);
}

/// A folder or a link of that name is nothing that this program made.
void remove_regular_file(const Path& path) {
  // `symlink_status` does not follow a link, so a link is seen as one and left alone.
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular) {
    std::ignore = remove_file(path);
  }
}

Path restore_copy_path(const Path& db_path) {
  return with_suffix(db_path, ".restore");
}

/// Takes the connection, so that it is closed afterwards.
Result<void> vacuum_into(Db source, const Path& copy) {
  TRY(db_execute(source, "VACUUM INTO ?", {path_text(copy)}));
  return {};
}

Result<void> write_copy(const Path& db_path, const Path& copy) {
  // Declared before the connections, so it is destroyed after them, when they are closed.
  const SideFileSweeper sweeper(db_path);
  TRY_ASSIGN(Db reader, prefix_fault("open: ", open_db_for_read(db_path)));
  // The reader is moved in and therefore closed before the second attempt. VACUUM INTO refuses a
  // target that already has content, so whatever the first attempt left must go before the next.
  const auto first_try = vacuum_into(std::move(reader), copy);
  if (first_try) return {};

  // Some builds of SQLite refuse to vacuum on a read-only connection.
  remove_copy(copy);
  const std::string so_far = fmt::format("vacuum: ro: {}; rw: ", first_try.error().text);
  TRY_ASSIGN(Db writer, prefix_fault(so_far + "open ", open_db(db_path)));
  return prefix_fault(so_far, vacuum_into(std::move(writer), copy));
}

Result<void> verify_copy(const Path& copy, std::int64_t expected_version) {
  TRY_ASSIGN(Db db, open_db_for_read(copy));
  if (!check_integrity(db)) return fail("integrity_check failed");
  TRY_ASSIGN(const std::int64_t version, read_schema_version(db));
  if (version != expected_version)
    return fail(fmt::format("schema_version {}, expected {}", version, expected_version));
  return {};
}

// The order matters: the draft gets the backup's name only after it has been checked and flushed.
// Each prefix tells in the error which step failed.
Result<void> write_backup(const Path& db_path, const Path& draft, const Path& backup, std::int64_t schema_version) {
  TRY(write_copy(db_path, draft));
  TRY(prefix_fault("verify: ", verify_copy(draft, schema_version)));
  TRY(prefix_fault("flush: ", flush_to_disk(draft)));
  return prefix_fault("rename: ", rename_with_retry(draft, backup));
}

/// The backup just made stays whatever its stamp says: the clock may be behind.
void prune_backups(const Path& folder, std::string_view just_made) {
  std::vector<BackupEntry> others = list_backups(folder);
  std::erase_if(others, [&](const BackupEntry& backup) { return backup.file_name == just_made; });
  // Removes from the front of the list and leaves nine, which makes ten with the new one: of 12
  // others, indexes 0 to 2 go. Adding on the left avoids a subtraction that would wrap around when
  // there are fewer than ten.
  for (std::size_t index = 0; index + BACKUPS_KEPT <= others.size(); ++index) {
    remove_copy(folder / others[index].file_name);
  }
}

}  // namespace

Result<std::string> make_backup(const Path& db_path, const Path& folder, std::int64_t schema_version) {
  TRY(prefix_fault("dir: ", create_private_folder(folder)));
  std::string name = next_backup_name(folder, schema_version, now_unix());
  const Path draft = with_suffix(folder / name, UNFINISHED_SUFFIX);

  // The result is held back so that the draft and its side files are removed on failure as well.
  // Old backups are pruned only once the new one is in place.
  const auto written = write_backup(db_path, draft, folder / name, schema_version);
  remove_copy(draft);
  TRY(written);
  prune_backups(folder, name);
  return name;
}

void remove_leftovers(const Path& db_path, const Path& folder) {
  remove_regular_file(restore_copy_path(db_path));
  for (const std::string& name : list_unfinished_backups(folder)) remove_regular_file(folder / name);
}

// No connection to the database may be open, since its file and its write-ahead log are replaced
// underneath.
Result<void> restore_pending_copy(const Path& db_path, const Path& backup) {
  const Path copy = restore_copy_path(db_path);
  // `copy_file` without options fails if the target exists, so a copy left from an earlier attempt
  // has to go first.
  TRY(remove_file(copy));
  std::error_code error;
  std::filesystem::copy_file(backup, copy, error);
  if (error) return fail(error.message());
  // Up to here nothing of the current database has been touched, so a failed copy or flush leaves
  // it as it was.
  TRY(flush_to_disk(copy));

  // Their pages belong to the file that is being replaced, and would corrupt the copy.
  TRY(remove_file(with_suffix(db_path, "-wal")));
  TRY(remove_file(with_suffix(db_path, "-shm")));
  return rename_with_retry(copy, db_path);
}

}  // namespace vendalune
