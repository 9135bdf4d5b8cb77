/*
 * Divides the usable cores by four, rounding 7 down to 1 and raising 3 from 0 to 1.
 */
#include "base/cores.h"

#include <algorithm>

namespace vendalune {

std::size_t crowd_share_of_cores() {
  return std::max<std::size_t>(1, usable_cores() / 4);
}

}  // namespace vendalune
