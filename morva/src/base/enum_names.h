// The words that stand for an enum's values in JSON and in the database. An enum lists them, in its own order:
//
//   enum class Role { Owner, Staff, Cleaner };
//   constexpr auto enum_names(Role) { return std::array{"owner", "staff", "cleaner"}; }
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vendalune {

template <class Enum>
concept NamedEnum = requires(Enum value) {
  enum_names(value);
};

template <NamedEnum Enum>
constexpr std::string_view name_of(Enum value) {
  return enum_names(value)[static_cast<std::size_t>(value)];
}

template <NamedEnum Enum>
constexpr std::optional<Enum> parse_enum(std::string_view name) {
  constexpr auto names = enum_names(Enum{});
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (name == names[index]) return static_cast<Enum>(index);
  }
  return std::nullopt;
}

}  // namespace vendalune
