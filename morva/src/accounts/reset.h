// An owner who has forgotten the password proves to be at the PC by reading a one-time code from a file there.
#pragma once

#include "db/db.h"

namespace vendalune {

/// Makes a new code, which voids the one before, and tells the file that it was written to.
Result<Path> issue_reset_code(Db& db, const Path& data_dir);

/// Takes {"login","code","password"} under the throttle. The code stays good after a mistake in the other two.
Result<void> reset_owner_with_code(Db& db, const Path& data_dir, const JsonObject& body);

}  // namespace vendalune
