#pragma once

#include "bookings/units.h"
#include "rooms/natural_order.h"

namespace vendalune {

/// The order of units on the boards: by room and then by bed, whatever their types. No two units are equal.
inline std::strong_ordering compare_unit_names(const CatalogueUnit& a, const CatalogueUnit& b) {
  const auto by_room = natural_compare(a.room, b.room);
  return std::is_neq(by_room) ? by_room : natural_compare(a.bed.value_or(""), b.bed.value_or(""));
}

}  // namespace vendalune
