/*
 * Declares the room count that the limit on new rooms uses.
 */
#pragma once

#include "db/db.h"

namespace vendalune {

Result<std::int64_t> count_rooms(Db& db);

}  // namespace vendalune
