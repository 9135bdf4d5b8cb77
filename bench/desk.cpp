/*
 * Builds the list of front-desk requests to time, each a closure that throws unless the server
 * answers 200 or 201. Nothing is sent while the list is built, so a caller may also use it for the
 * names and goals alone. Creating a booking leaves its id in a cell shared with the detail page
 * and check-in steps, which therefore must run after it in the same round.
 */
#include "desk.h"

#include <fmt/core.h>

#include <memory>

#include "history.h"

namespace vendalune::bench {
namespace {

/// A dear one: a dorm has the most lines to check, a channel's reference is compared with all its others, and the
/// guest has a history.
std::string new_booking_body(DayNumber today, int number) {
  constexpr int beds = DORMS * BEDS_PER_DORM;
  // There are 80 dorm beds, so number 85 arrives 85 / 80 = 1 night later than number 0, in bed 1 +
  // 85 % 80 = 6. The written history has no stay on these nights, as its last departure is at most
  // 189 days from today.
  const DayNumber arrive = today + BOOKED_AHEAD + number / beds;
  const JsonObject line{{"unit", fmt::format("b{}", 1 + number % beds)},
                        {"arrive", day_to_date(arrive)},
                        {"depart", day_to_date(arrive + 1)}};
  return write_json(JsonObject{{"guest_name", "김민지"},
                               {"guest_phone", "010-1000-1237"},
                               {"source", "channel"},
                               {"channel_id", 1},
                               {"channel_ref", fmt::format("NEW-{}", number)},
                               {"lines", JsonArray(1, line)}});
}

}  // namespace

test::Reply require_success(test::Reply reply) {
  if (reply.status != 200 && reply.status != 201) throw std::runtime_error("the server answered " + reply.summary());
  return reply;
}

std::vector<Step> desk_round(const test::Client& client, DayNumber today, int number) {
  const std::string date = day_to_date(today);
  // Each closure holds its own copies of the client and the target, so a step may outlive the
  // arguments of desk_round.
  const auto get = [client](const std::string& target) { return [=] { require_success(client.get(target)); }; };

  // The id is known only once create has run. The closures share this cell through the pointer; a
  // plain number would be copied into them as it is now.
  const auto id = std::make_shared<std::int64_t>();
  const auto create = [=] {
    *id = require_success(client.post("/api/bookings", new_booking_body(today, number))).json().at("id").as_int64();
  };
  const auto open = [=] { require_success(client.get(fmt::format("/bookings/{}", *id))); };
  const auto check_in = [=] {
    require_success(client.post(fmt::format("/api/bookings/{}/checkin", *id), R"({"all":true})"));
  };

  // With a growth goal of 1.3, a step that takes 10 ms on the shortest history may take 13 ms on
  // the longest.
  constexpr Goals daily{.growth = 1.3, .signed_in = 3};
  constexpr Goals wider{.growth = 1.3, .signed_in = 5};
  // No growth goal here: these steps may slow down with the history, as long as they stay within
  // two scans of it.
  constexpr Goals every_booking{.scans = 2};
  return {
      {"today board", daily, get("/api/today?date=" + date)},
      {"14-day calendar", wider, get("/api/calendar?days=14&from=" + date)},
      {"62-day calendar", wider, get("/api/calendar?days=62&from=" + date)},
      {"availability", daily, get(fmt::format("/api/availability?from={}&to={}", date, day_to_date(today + 3)))},
      {"cleaning board", daily, get("/api/cleaning?date=" + date)},
      // Its check reads every line that the bed's room has ever had, so that no stay that another program stored
      // is sold again.
      {"creating a booking", every_booking, create},
      {"booking list from today", wider, get("/api/bookings?from=" + date)},
      {"booking detail page", every_booking, open},
      {"check-in", every_booking, check_in},
      {"search for a name", every_booking, get("/api/bookings?status=all&q=m%C3%BCller")},
      {"search for a phone number", every_booking, get("/api/bookings?status=all&q=1000-1237")},
      {"search that finds nearly all", every_booking, get("/api/bookings?status=all&q=example")},
  };
}

}  // namespace vendalune::bench
