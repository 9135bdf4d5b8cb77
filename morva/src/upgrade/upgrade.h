// The first thing a server does: bring the data up to this program's schema, or decide not to serve it.
#pragma once

#include "base/enum_names.h"
#include "base/folder_claim.h"

namespace vendalune {

enum class LockReason { Newer, Failed };
constexpr auto enum_names(LockReason) {
  return std::array{"newer", "failed"};
}

/// Why the data cannot be served. It lasts until the program is started again.
struct UpgradeLock {
  LockReason reason = LockReason::Failed;
  /// The program version that last used the file, or "v" and its schema version; "-" when it could not be read.
  std::string data_version;
  /// The backup that was put back; "-" when the upgrade never got that far.
  std::string backup_name;
  /// One short line, fit for the lock page.
  std::string error;
};

/// Creates a missing database, and upgrades an older one after a verified backup, which is put back if anything goes
/// wrong. Gives no lock when the data is ready. It fails only when there is no data and none can be made.
Result<std::optional<UpgradeLock>> prepare_database(const Path& data_dir);

}  // namespace vendalune
