#pragma once

#include "base/enum_names.h"

namespace vendalune {

enum class Role { Owner, Staff, Cleaner };
constexpr auto enum_names(Role) {
  return std::array{"owner", "staff", "cleaner"};
}

/// Whom a route or a page is for.
enum class Audience { Owner, Desk, Everyone };

constexpr bool admits(Audience audience, Role role) {
  return role == Role::Owner || audience == Audience::Everyone || (audience == Audience::Desk && role == Role::Staff);
}

}  // namespace vendalune
