#pragma once

#include <string>

#include "base/dates.h"

namespace vendalune {

/// A 5xx reply, remembered for bug reports. It holds nothing that a guest or a user typed.
struct RecentError {
  UnixTime at = 0;
  /// The path without its ids: "/api/bookings/:id/status".
  std::string route;
  int status = 0;
  std::string code;
};

}  // namespace vendalune
