#include "base/folder_claim.h"

#include <fmt/core.h>

namespace vendalune {

Path folder_lock_file(const Path& data_dir) {
  return data_dir / "vendalune.lock";
}

namespace {

std::string folder_name(const Path& data_dir) {
  std::error_code ignored;
  return path_text(std::filesystem::absolute(data_dir, ignored));
}

}  // namespace

FolderClaim::~FolderClaim() {
  if (handle_ != NO_LOCK_FILE) release_folder_lock(handle_);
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
  return FolderClaim(*lock, std::move(*database));
}

Result<std::optional<FileClaim>> claim_database(const Path& data_dir) {
  auto taken = FileClaim::take(database_path(data_dir));
  // SQLite could not open such a file either, and the start says why.
  if (!taken) return std::nullopt;
  if (!*taken) return fail(folder_in_use(data_dir));
  return std::move(*taken);
}

}  // namespace vendalune
