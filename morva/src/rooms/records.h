// Room types, rooms and dorm beds, as the program holds them and as replies show them.
#pragma once

#include <vector>

#include "settings/stay_times.h"

namespace vendalune {

using RoomTypeId = std::int64_t;
using RoomId = std::int64_t;
using BedId = std::int64_t;

/// "r12" for the room with that id, "b7" for the bed with that id.
using UnitKey = std::string;

UnitKey unit_key(RoomId room_id, std::optional<BedId> bed_id);

/// A room is sold whole, a dorm bed by bed.
enum class RoomKind { Room, Dorm };
constexpr auto enum_names(RoomKind) {
  return std::array{"room", "dorm"};
}

/// Who may sleep in a dorm.
enum class RoomGender { Mixed, Female, Male };
constexpr auto enum_names(RoomGender) {
  return std::array{"mixed", "female", "male"};
}

inline constexpr std::int64_t MAX_GUESTS_PER_ROOM = 50;
inline constexpr std::int64_t MAX_BEDS_PER_ROOM = 40;

struct Bed {
  BedId id = 0;
  std::string label;
};

struct Room {
  RoomId id = 0;
  RoomTypeId type_id = 0;
  std::string name;
  std::string floor;
  bool sellable = true;
  RoomGender gender = RoomGender::Mixed;
  /// The gender column as read, which the setup listing reports even where it names no gender. Rules go by `gender`.
  std::string stored_gender;
  std::string note;
  /// In their order. Only a dorm has any.
  std::vector<Bed> beds;
};

struct RoomType {
  RoomTypeId id = 0;
  std::string name;
  RoomKind kind = RoomKind::Room;
  /// The kind column as read, which the setup listing reports even where it names no kind. Rules go by `kind`.
  std::string stored_kind;
  std::int64_t base_guests = 1;
  std::int64_t max_guests = 1;
  /// How many beds a new room of this type starts with.
  std::int64_t beds_per_room = 1;
  /// For each guest beyond `base_guests`, as decimal text: "15000", "12.5".
  std::string extra_fee = "0";
  OwnTimes times;
  std::string note;
};

JsonObject room_json(const Room& room);
JsonObject room_type_json(const RoomType& type);

/// A stored amount as a number, whole where its text is. An unreadable text is 0.
Json text_to_json_number(std::string_view text);

}  // namespace vendalune
