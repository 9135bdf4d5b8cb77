// Names that must differ in lower case, in any script. A table's own unique index folds only A to Z.
#pragma once

#include "db/db.h"

namespace vendalune {

/// 409 {"error":"duplicate","name":name}
Failure duplicate_name(std::string_view name);

/// Refuses the first of `names` that a row of `table`, other than `own_id`, already has.
Result<void> require_free_names(Db& db, std::string_view table, const std::vector<std::string>& names,
                                std::optional<std::int64_t> own_id = std::nullopt);

}  // namespace vendalune
