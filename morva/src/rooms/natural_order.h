#pragma once

#include <compare>
#include <string_view>

namespace vendalune {

/// The order in which people expect names: "2" before "10", "b2" before "B10", digits before everything else. Only
/// identical texts are equal, so any sort gives the same result. Allocates nothing.
std::strong_ordering natural_compare(std::string_view a, std::string_view b);

inline bool natural_less(std::string_view a, std::string_view b) {
  return std::is_lt(natural_compare(a, b));
}

}  // namespace vendalune
