// The `meta` table: single bookkeeping values by name.
#pragma once

#include "db/db.h"

namespace vendalune {

Result<std::optional<std::string>> meta_value(Db& db, std::string_view name);

Result<void> store_meta_value(Db& db, std::string_view name, std::string_view value);

}  // namespace vendalune
