/*
 * Reads and writes one named value with bound parameters; a missing row reads as nullopt, a cell
 * that isn't text as an empty string.
 */
#include "db/meta.h"

namespace vendalune {

Result<std::optional<std::string>> meta_value(Db& db, std::string_view name) {
  TRY_ASSIGN(const auto row, db_first_row(db, "SELECT val FROM meta WHERE name = ?", {name}));
  return row ? std::optional(row->text(0)) : std::nullopt;
}

Result<void> store_meta_value(Db& db, std::string_view name, std::string_view value) {
  TRY(db_execute(db, "INSERT OR REPLACE INTO meta(name,val) VALUES(?,?)", {name, value}));
  return {};
}

}  // namespace vendalune
