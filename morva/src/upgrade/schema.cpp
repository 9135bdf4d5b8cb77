/*
 * Reads and raises the schema number that the file keeps in its own meta table. Migration starts
 * from the stored number and applies one batch after another, stopping at the first that fails.
 */
#include "upgrade/schema.h"

#include <fmt/core.h>

#include "base/assets.h"
#include "base/text.h"
#include "db/meta.h"
#include "db/transaction.h"

namespace vendalune {
namespace {

// The batch and its number are committed together, so a batch that fails is not counted as applied
// and can be run again.
Result<void> apply_batch(Db& db, std::int64_t number) {
  return run_in_transaction(db, [&]() -> Result<void> {
    TRY(db_exec(db, std::string(asset(fmt::format("schema/{}.sql", number)))));
    return store_meta_value(db, "schema_version", std::to_string(number));
  });
}

}  // namespace

Result<std::int64_t> read_schema_version(Db& db) {
  TRY_ASSIGN(const bool has_meta, db_exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta'"));
  if (!has_meta) return 0;

  TRY_ASSIGN(const auto row,
             db_first_row(db, "SELECT CAST(val AS TEXT) FROM meta WHERE name = 'schema_version' AND val NOT NULL"));
  if (!row) return 0;
  // Digits with an optional sign and nothing else: a version that must be guessed at is no version.
  const auto version = parse_i64(row->text(0));
  if (!version || *version < 0) return fail("bad schema_version");
  return *version;
}

Result<std::int64_t> migrate_schema(Db& db, std::int64_t target) {
  // Must come before the first batch, which already stores its number here.
  TRY(db_exec(db, "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, val TEXT NOT NULL);"));
  TRY_ASSIGN(std::int64_t version, read_schema_version(db));
  while (version < target) TRY(apply_batch(db, ++version));
  // A file that was already beyond the target is left so, and its own higher number is returned.
  return version;
}

}  // namespace vendalune
