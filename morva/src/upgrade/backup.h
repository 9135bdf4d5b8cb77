// The safety net under an upgrade. Only for start-up, while nothing else has the database open.
#pragma once

#include "base/files.h"

namespace vendalune {

/// Writes a verified copy into `folder`, keeps the ten newest there, and tells the new file's name.
Result<std::string> make_backup(const Path& db_path, const Path& folder, std::int64_t schema_version);

/// Removes what a start that was cut short left behind: unfinished backups in `folder`, and the copy that a restore
/// was putting in the database's place. Both are known by their exact names, and neither is the only copy of anything:
/// the database stays as it was until a backup is finished, and a restore copies a backup that stays.
void remove_leftovers(const Path& db_path, const Path& folder);

/// Puts a backup in the database's place. The database stays whole until the copy is safely on the disk.
Result<void> restore_pending_copy(const Path& db_path, const Path& backup);

}  // namespace vendalune
