// Everything about one booking: what its page shows, and what every change of it answers with.
#pragma once

#include "bookings/history.h"

namespace vendalune {

struct BookingLogEntry {
  UnixTime at = 0;
  std::optional<std::string> user_name;
  std::string action;
  /// Each action has its own keys. Null when the stored text is damaged.
  Json detail;
};

struct BookingDetail : Booking {
  /// The check-in and check-out times that hold for one of its lines.
  StayTimes times_of(const ValidLine& line) const;

  /// When it was read: the time by which a hold is judged.
  UnixTime now = 0;
  Settings settings;
  /// The oldest first.
  std::vector<BookingLogEntry> log;
  GuestHistory visits;
};

/// Or 404. Inside a transaction it sees that transaction's changes.
Result<BookingDetail> booking_detail(Db& db, BookingId id, UnixTime now);

JsonObject booking_detail_json(const BookingDetail& detail);

}  // namespace vendalune
