// The audit trail: who changed the settings, the accounts and the rooms. Rows are only ever added.
#pragma once

#include "base/actor.h"
#include "db/db.h"

namespace vendalune {

/// Call it inside the change's own transaction, so that both are stored or neither.
Result<void> audit_log(Db& db, UnixTime at, std::optional<UserId> user_id, std::string_view action,
                       const JsonObject& detail);

}  // namespace vendalune
