// A small property that takes bookings.
#pragma once

#include "bookings/records.h"
#include "support/app.h"

namespace vendalune::test {

/// A line of a booking's body.
JsonObject line(std::string_view unit, std::string_view arrive = "2030-05-10", std::string_view depart = "2030-05-12");

/// The body of a new booking for "Ada". The keys of the JSON object `fields` are added, or replace the others.
std::string booking_body(const JsonArray& lines, std::string_view fields = "{}");

/// The values under one key in an array of objects, as one text to compare: `1001 1002`.
std::string column(const Json& objects, std::string_view key);

/// `App` in hostel mode, with these units in display order, and the channels "Roamly" (id 1) and "Old Agent" (id 2,
/// switched off):
///
///   r1 r2   rooms "101" and "102" of the type "Double" (id 1), for 2 guests and at most 3
///   r3      room "103" of the same type, not sellable
///   b1 b2   beds "1" and "2" of the mixed "Dorm A" (room 4), of the type "Dorm" (id 2)
///   b3 b4   beds "1" and "2" of the women's "Dorm B" (room 5)
///
/// The first booking gets the id 1 and the code "1001".
class Hostel : public App {
 protected:
  Hostel();

  /// Sam asks for a booking.
  Reply try_to_book(const JsonArray& lines, std::string_view fields = "{}") const {
    return staff().post("/api/bookings", booking_body(lines, fields));
  }
  /// The same, where a refusal ends the test: `book({line("r1"), line("b2")}, R"({"status":"hold"})")`.
  BookingId book(const JsonArray& lines, std::string_view fields = "{}") const;

  Reply set_status(BookingId id, std::string_view status) const;
  /// Lets a hold run out.
  void end_hold(BookingId id) const { sql("UPDATE bookings SET hold_until = ? WHERE id = ?", {now_unix(), id}); }

  /// The reply of GET /api/bookings/{id}.
  Json detail(BookingId id) const { return staff().get(fmt::format("/api/bookings/{}", id)).json(); }
};

}  // namespace vendalune::test
