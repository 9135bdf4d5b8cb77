// The requests that the benchmark times.
#pragma once

#include <functional>

#include "base/dates.h"
#include "support/client.h"

namespace vendalune::bench {

/// Throws unless the server did what it was asked.
test::Reply require_success(test::Reply reply);

struct Step {
  std::string_view name;
  /// The most that it may take, in floors.
  int limit = 0;
  /// Sends the request, and requires its success.
  std::function<void()> run;
};

/// One round of work at the front desk, to be run in this order: it takes a booking, opens it and checks it in.
/// Rounds with different numbers want different beds or nights, so they can run side by side.
std::vector<Step> desk_round(const test::Client& client, DayNumber today, int number);

}  // namespace vendalune::bench
