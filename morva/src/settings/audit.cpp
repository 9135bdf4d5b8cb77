/*
 * Writes audit rows and reads them back for display. The detail is stored as JSON text and parsed
 * again on reading; the user's name is looked up at that time, not stored with the row.
 */
#include "settings/audit.h"

namespace vendalune {
namespace {

// The indexes follow the column order of the SELECT in `audit_list`, so change both together. A
// detail that does not parse becomes an empty object instead of failing the list.
AuditRow read_audit_row(const Row& row) {
  return {.id = row.integer(0),
          .at = row.integer(1),
          .user_id = row.optional_integer(2),
          .user_name = row.optional_text(3),
          .action = row.text(4),
          .detail = parse_json(row.text(5)).value_or(JsonObject())};
}

}  // namespace

Result<void> audit_log(Db& db, UnixTime at, std::optional<UserId> user_id, std::string_view action,
                       const JsonObject& detail) {
  TRY(db_execute(db, "INSERT INTO audit(at,user_id,action,detail) VALUES(?,?,?,?)",
                 {at, user_id, action, write_json(detail)}));
  return {};
}

Result<std::vector<AuditRow>> audit_list(Db& db, std::int64_t limit) {
  // The left join keeps rows without a matching user; the id orders rows of the same time.
  return db_query(db,
                  "SELECT a.id, a.at, a.user_id, u.name, a.action, a.detail FROM audit a "
                  "LEFT JOIN users u ON u.id = a.user_id ORDER BY a.at DESC, a.id DESC LIMIT ?",
                  {limit}, read_audit_row);
}

JsonObject audit_row_json(const AuditRow& row) {
  return {{"id", row.id},
          {"at", row.at},
          {"user_id", json_or_null(row.user_id)},
          {"user_name", json_or_null(row.user_name)},
          {"action", row.action},
          {"detail", row.detail}};
}

}  // namespace vendalune
