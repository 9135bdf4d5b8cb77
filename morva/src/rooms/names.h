// The names of rooms and room types. No two are the same in lower case, in any script: the database's unique index
// folds only A to Z.
#pragma once

#include "db/db.h"

namespace vendalune {

inline constexpr std::size_t MAX_ROOM_NAME_LENGTH = 20;

/// The names that an owner typed for new rooms, in their order: "101-105, 201; A01~A12", or an array of such pieces.
/// At most 200. `parseRoomNames` of the rooms page's script counts by the same rules.
Result<std::vector<std::string>> parse_name_list(const Json& value);

/// Refuses the first of `names` that a row of `table`, other than `own_id`, already has.
Result<void> require_free_names(Db& db, std::string_view table, const std::vector<std::string>& names,
                                std::optional<std::int64_t> own_id = std::nullopt);

}  // namespace vendalune
