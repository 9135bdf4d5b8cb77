// The requests that the benchmark times, with the goals that they are to meet.
#pragma once

#include <functional>

#include "base/dates.h"
#include "support/client.h"

namespace vendalune::bench {

/// Throws unless the server did what it was asked.
test::Reply require_success(test::Reply reply);

/// Each goal that is not 0 applies.
struct Goals {
  /// With the longest history, at most this many times as long as with the shortest.
  double growth = 0;
  /// At every size, at most this many bare scans of the booking lines.
  double scans = 0;
  /// At every size, at most this many times as long as GET /api/me.
  double signed_in = 0;
};

struct Step {
  std::string_view name;
  Goals goals;
  /// Sends the request, and requires its success.
  std::function<void()> run;
};

/// One round of work at the front desk, to be run in this order: it takes a booking, opens it and checks it in.
/// Rounds with different numbers want different beds or nights, so they can run side by side.
std::vector<Step> desk_round(const test::Client& client, DayNumber today, int number);

}  // namespace vendalune::bench
