// Every setting once: its key, its default, and the rule for what may be saved.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "base/json.h"

namespace vendalune {

struct Setting {
  /// Gives the value to store, or nothing when the value will not do.
  using Rule = std::function<std::optional<Json>(const Json&)>;

  std::string_view key;
  Json default_value;
  Rule rule;
};

/// In the order in which replies list them.
std::span<const Setting> settings_table();

// The choices that the settings page offers, in its order.
inline constexpr std::array CITY_TAX_MODES{"none", "per_person_night", "per_night", "percent"};
inline constexpr std::array DATE_FORMATS{"YYYY-MM-DD", "YYYY/MM/DD", "DD/MM/YYYY", "MM/DD/YYYY", "DD.MM.YYYY"};
inline constexpr std::array PROPERTY_TYPES{"hotel", "motel",  "pension",   "guesthouse", "hostel",
                                           "bnb",   "resort", "apartment", "camping",    "other"};
inline constexpr std::int64_t MAX_CHILD_FREE_AGE = 17;

}  // namespace vendalune
