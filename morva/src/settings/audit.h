// The audit trail: who changed the settings, the accounts and the rooms. Rows are only ever added.
#pragma once

#include "base/actor.h"
#include "db/db.h"

namespace vendalune {

/// Call it inside the change's own transaction, so that both are stored or neither.
Result<void> audit_log(Db& db, UnixTime at, std::optional<UserId> user_id, std::string_view action,
                       const JsonObject& detail);

struct AuditRow {
  std::int64_t id = 0;
  UnixTime at = 0;
  /// Nothing when nobody was signed in, as for the owner's reset.
  std::optional<UserId> user_id;
  std::optional<std::string> user_name;
  std::string action;
  Json detail;
};

/// Newest first.
Result<std::vector<AuditRow>> audit_list(Db& db, std::int64_t limit);

JsonObject audit_row_json(const AuditRow& row);

}  // namespace vendalune
