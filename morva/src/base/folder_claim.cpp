#include "base/folder_claim.h"

#include <fmt/core.h>

namespace vendalune {

Path journal_base(const Path& db_path) {
  std::error_code error;
  Path real = std::filesystem::weakly_canonical(db_path, error);
  return error ? db_path : real;
}

std::array<Path, 2> journal_files(const Path& base) {
  return {with_suffix(base, "-wal"), with_suffix(base, "-shm")};
}

Path folder_lock_file(const Path& data_dir) {
  return data_dir / "vendalune.lock";
}

namespace {

std::string folder_name(const Path& data_dir) {
  std::error_code ignored;
  return path_text(std::filesystem::absolute(data_dir, ignored));
}

/// The folder in which SQLite would keep the database's journal, when that is not the data folder itself.
std::optional<Path> other_real_folder(const Path& data_dir) {
  const Path real = journal_base(database_path(data_dir)).parent_path();
  const auto real_identity = file_identity(real);
  const auto identity = file_identity(data_dir);
  if (!real_identity || !identity || *real_identity == *identity) return std::nullopt;
  return real;
}

/// Whether another process serves a file whose journal SQLite would open beside the one that `db_path` names now:
/// the file may have been moved away from it, with its lock file deleted, before that program noticed.
bool journal_is_held(const Path& db_path) {
  for (const Path& journal : journal_files(journal_base(db_path))) {
    if (!path_exists(journal)) continue;
    const auto taken = FileClaim::take(journal);
    if (taken && !*taken) return true;
  }
  return false;
}

}  // namespace

FolderClaim::~FolderClaim() {
  if (handle_ != NO_LOCK_FILE) release_folder_lock(handle_);
  if (real_handle_ != NO_LOCK_FILE) release_folder_lock(real_handle_);
}

std::string folder_in_use(const Path& data_dir) {
  return fmt::format("the data folder {} is in use by another program", folder_name(data_dir));
}

Failure cannot_claim(const Path& data_dir, std::string_view reason) {
  return fail(fmt::format("cannot claim the data folder {}: {}", folder_name(data_dir), reason));
}

Result<std::optional<FolderClaim>> claim_folder(const Path& data_dir) {
  TRY(prefix_fault("create data dir: ", create_private_folder(data_dir)));
  // The lock file guards one name of the database, and may itself have been deleted or replaced under a running
  // program: the file's own claim is what keeps a second program off it.
  auto database = claim_database(data_dir);
  if (!database) return std::nullopt;
  TRY_ASSIGN(const auto lock, lock_folder(data_dir));
  if (!lock) return std::nullopt;
  FolderClaim claim(*lock, std::move(*database));
  // SQLite keeps the journal beside the file's real path: a folder that is served there is in use, even once another
  // file was renamed over the one that is served in it.
  const auto real = other_real_folder(data_dir);
  if (!real) return claim;
  TRY_ASSIGN(const auto real_lock, lock_folder(*real));
  if (!real_lock) return std::nullopt;
  return FolderClaim(std::move(claim), *real_lock);
}

Result<std::optional<FileClaim>> claim_database(const Path& data_dir) {
  if (journal_is_held(database_path(data_dir))) return fail(folder_in_use(data_dir));
  auto taken = FileClaim::take(database_path(data_dir));
  // SQLite could not open such a file either, and the start says why.
  if (!taken) return std::nullopt;
  if (!*taken) return fail(folder_in_use(data_dir));
  return std::move(*taken);
}

}  // namespace vendalune
