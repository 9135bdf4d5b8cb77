// The schema is built by the numbered batches in assets/schema/. A batch that has been released never changes.
#pragma once

#include "db/db.h"

namespace vendalune {

/// The number of the last batch.
inline constexpr std::int64_t SCHEMA_VERSION = 5;

/// The last batch that was applied to this file; 0 for an empty one. Only reads.
Result<std::int64_t> read_schema_version(Db& db);

/// Applies the missing batches up to `target`, each in one transaction with its number. Tells the version reached.
Result<std::int64_t> migrate_schema(Db& db, std::int64_t target);

}  // namespace vendalune
