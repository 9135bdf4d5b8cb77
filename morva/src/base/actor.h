#pragma once

#include "base/dates.h"

namespace vendalune {

using UserId = std::int64_t;

/// Who makes a change, and when. Every row and every expiry test of one change uses this one reading of the clock.
struct Actor {
  UserId id = 0;
  UnixTime now = 0;
};

}  // namespace vendalune
