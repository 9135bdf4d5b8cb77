#include "settings/audit.h"

namespace vendalune {

Result<void> audit_log(Db& db, UnixTime at, std::optional<UserId> user_id, std::string_view action,
                       const JsonObject& detail) {
  TRY(db_execute(db, "INSERT INTO audit(at,user_id,action,detail) VALUES(?,?,?,?)",
                 {at, user_id, action, write_json(detail)}));
  return {};
}

}  // namespace vendalune
