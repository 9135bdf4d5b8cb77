/*
 * Decides at start-up whether the data can be served. Leftovers are removed first; then a missing
 * database is created, a current one is opened and stamped with this program's version, an older
 * one is backed up and migrated, and a newer one is refused. Failures with existing data become a
 * lock with a short text, while a failure to create new data is returned as an error.
 */
#include "upgrade/upgrade.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/build_info.h"
#include "base/unicode.h"
#include "db/meta.h"
#include "upgrade/backup.h"
#include "upgrade/backup_list.h"
#include "upgrade/inspection.h"
#include "upgrade/schema.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_ERROR_LENGTH = 200;
constexpr const char* UNKNOWN = "-";

struct Versions {
  std::int64_t schema = 0;
  /// As the lock page names it.
  std::string data;
};

// The text is cut by characters, not bytes, and line breaks and other control characters become
// spaces, which keeps it one line.
UpgradeLock make_upgrade_lock(std::string data_version, std::string backup_name, std::string_view error) {
  std::u32string line = code_points(first_chars(error, MAX_ERROR_LENGTH));
  std::ranges::replace_if(line, is_control, U' ');
  return {.data_version = std::move(data_version), .backup_name = std::move(backup_name), .error = to_utf8(line)};
}

Result<void> store_app_version(Db& db) {
  return store_meta_value(db, "app_version", APP_VERSION);
}

/// Also right for a file that is already up to date.
Result<void> create_database(const Path& db_path) {
  TRY_ASSIGN(Db db, open_db(db_path));
  TRY(migrate_schema(db, SCHEMA_VERSION));
  return store_app_version(db);
}

Result<Versions> read_versions(const Path& db_path) {
  // Declared before the connection so that it is destroyed after it, once the side files are no
  // longer in use.
  const SideFileSweeper sweeper(db_path);
  TRY_ASSIGN(Db db, open_db_for_read(db_path));
  TRY_ASSIGN(const std::int64_t schema, read_schema_version(db));
  Versions versions{.schema = schema, .data = fmt::format("v{}", schema)};
  // A file at version 0 may have no meta table to ask.
  if (schema > 0) {
    TRY_ASSIGN(const auto app_version, meta_value(db, "app_version"));
    if (app_version && !app_version->empty()) versions.data = *app_version;
  }
  return versions;
}

Result<void> check_foreign_keys(Db& db) {
  TRY_ASSIGN(const Rows violations, db_query(db, "PRAGMA foreign_key_check"));
  if (!violations.empty()) return fail(fmt::format("{} rows", violations.size()));
  return {};
}

Result<void> migrate_and_check(const Path& db_path, std::int64_t from_version) {
  TRY_ASSIGN(Db db, prefix_fault("open: ", open_db(db_path)));
  // Going one batch at a time lets the fault name the batch: from version 3 to 5 it says "step 4"
  // or "step 5".
  for (std::int64_t step = from_version + 1; step <= SCHEMA_VERSION; ++step) {
    TRY(prefix_fault(fmt::format("step {}: ", step), migrate_schema(db, step)));
  }
  TRY(prefix_fault("integrity_check: ", check_integrity(db)));
  TRY(prefix_fault("foreign_key_check: ", check_foreign_keys(db)));
  // Stored only after both checks, so the version names a program that finished the upgrade.
  return prefix_fault("app_version: ", store_app_version(db));
}

std::optional<UpgradeLock> upgrade_database(const Path& data_dir, const Versions& versions) {
  const Path db_path = database_path(data_dir);
  const Path folder = backups_folder(data_dir);
  const auto backup = make_backup(db_path, folder, versions.schema);
  // Nothing has been migrated yet, so there is nothing to put back.
  if (!backup) return make_upgrade_lock(versions.data, UNKNOWN, "backup: " + backup.error().text);

  // The connection is closed when this returns, so the restore below does not replace a file that
  // this function still holds open.
  const auto migrated = migrate_and_check(db_path, versions.schema);
  if (migrated) return std::nullopt;

  std::string error = migrated.error().text;
  // A failed restore is added to the first fault, and the lock still names the backup.
  if (const auto restored = restore_pending_copy(db_path, folder / *backup); !restored) {
    error += "; restore: " + restored.error().text;
  }
  return make_upgrade_lock(versions.data, *backup, error);
}

std::optional<UpgradeLock> prepare_existing_database(const Path& data_dir) {
  const auto versions = read_versions(database_path(data_dir));
  if (!versions) return make_upgrade_lock(UNKNOWN, UNKNOWN, "read: " + versions.error().text);
  // Returned before anything is migrated or stamped.
  if (versions->schema > SCHEMA_VERSION)
    return UpgradeLock{.reason = LockReason::Newer, .data_version = versions->data};
  if (versions->schema < SCHEMA_VERSION) return upgrade_database(data_dir, *versions);

  // No batch is missing here, so this only opens the file and stores the program's version.
  const auto opened = create_database(database_path(data_dir));
  if (!opened) return make_upgrade_lock(versions->data, UNKNOWN, opened.error().text);
  return std::nullopt;
}

}  // namespace

Result<std::optional<UpgradeLock>> prepare_database(const Path& data_dir) {
  remove_leftovers(database_path(data_dir), backups_folder(data_dir));
  std::error_code error;
  // A missing file is no error to this call; an error means that it could not be told.
  if (std::filesystem::exists(database_path(data_dir), error)) return prepare_existing_database(data_dir);
  // Taking a file that cannot be seen for a new one would migrate it without a backup.
  if (error) return make_upgrade_lock(UNKNOWN, UNKNOWN, "read: " + error.message());

  TRY(create_database(database_path(data_dir)));
  return std::nullopt;
}

}  // namespace vendalune
