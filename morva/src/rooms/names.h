// The entry with which an owner names many rooms at once.
#pragma once

#include <vector>

#include "base/result.h"

namespace vendalune {

inline constexpr std::size_t MAX_ROOM_NAME_LENGTH = 20;

/// The names that an owner typed for new rooms, in their order: "101-105, 201; A01~A12", or an array of such pieces.
/// At most 200. `parseRoomNames` of the rooms page's script counts by the same rules.
Result<std::vector<std::string>> parse_name_list(const Json& value);

}  // namespace vendalune
