/*
 * Compares names in lower case in memory, because SQLite's own folding knows only ASCII. The names
 * passed in are not compared with one another.
 */
#include "db/unique_names.h"

#include <fmt/core.h>

#include <unordered_set>

#include "base/unicode.h"

namespace vendalune {

Failure duplicate_name(std::string_view name) {
  return refuse(HttpStatus::Conflict, "duplicate", {{"name", name}});
}

Result<void> require_free_names(Db& db, std::string_view table, const std::vector<std::string>& names,
                                std::optional<std::int64_t> own_id) {
  std::unordered_set<std::string> taken;
  // With no `own_id` this reads `id IS NOT NULL` and keeps the rows, where `<>` would yield null
  // and match none.
  TRY(db_for_each(db, fmt::format("SELECT name FROM {} WHERE id IS NOT ?", table), {own_id},
                  [&](const Row& row) { taken.insert(to_lower(row.text(0))); }));
  for (const std::string& name : names) {
    if (taken.contains(to_lower(name))) return duplicate_name(name);
  }
  return {};
}

}  // namespace vendalune
