// A booking is a header with one or more lines. Dates are "YYYY-MM-DD" texts, which compare in the order of time.
#pragma once

#include "bookings/units.h"

namespace vendalune {

using BookingId = std::int64_t;
using LineId = std::int64_t;
using ChannelId = std::int64_t;

enum class BookingStatus { Confirmed, Hold, Cancelled, NoShow };
constexpr auto enum_names(BookingStatus) {
  return std::array{"confirmed", "hold", "cancelled", "noshow"};
}

constexpr bool is_called_off(BookingStatus status) {
  return status == BookingStatus::Cancelled || status == BookingStatus::NoShow;
}

enum class BookingSource { Phone, WalkIn, Message, Email, Other, Channel };
constexpr auto enum_names(BookingSource) {
  return std::array{"phone", "walkin", "message", "email", "other", "channel"};
}

enum class GuestGender { NotGiven, Female, Male };
constexpr auto enum_names(GuestGender) {
  return std::array{"", "female", "male"};
}

enum class StayState { Upcoming, InHouse, Departed };
constexpr auto enum_names(StayState) {
  return std::array{"upcoming", "in_house", "departed"};
}

/// What the guest form edits: who comes, and how the booking reached us.
struct GuestFields {
  std::string guest_name;
  std::string guest_phone;
  std::string guest_email;
  /// Two capital letters, or empty.
  std::string guest_country;
  GuestGender guest_gender = GuestGender::NotGiven;
  /// The expected time of arrival, as "HH:MM".
  std::optional<std::string> eta;
  std::string note;
  BookingSource source = BookingSource::Phone;
  /// Set exactly when the source is a channel.
  std::optional<ChannelId> channel_id;
  /// The channel's own number for the booking.
  std::string channel_ref;
  std::string vehicle;
};

struct BookingHeader : GuestFields {
  /// Only a live booking keeps others from its units. `LIVE_BOOKING` says the same in SQL.
  bool is_live(UnixTime now) const {
    return status == BookingStatus::Confirmed || (status == BookingStatus::Hold && hold_until > now);
  }
  /// A hold that has run out keeps its status; nothing ever sweeps it away.
  bool hold_ended(UnixTime now) const { return status == BookingStatus::Hold && hold_until && *hold_until <= now; }

  BookingId id = 0;
  std::string code;
  BookingStatus status = BookingStatus::Confirmed;
  std::optional<UnixTime> hold_until;
  /// The name of the channel.
  std::optional<std::string> channel;
  std::string cancel_reason;
  UnixTime created_at = 0;
  std::optional<std::string> created_by_name;
  UnixTime updated_at = 0;
};

/// A condition on the table `bookings b`. Its one parameter is the current time.
inline constexpr std::string_view LIVE_BOOKING = "(b.status = 'confirmed' OR (b.status = 'hold' AND b.hold_until > ?))";

/// The order of booking codes: "999" before "1000".
inline bool code_less(std::string_view a, std::string_view b) {
  return std::pair(a.size(), a) < std::pair(b.size(), b);
}

/// A unit for the nights from `arrive` up to the night before `depart`.
struct ValidLine {
  /// Whether it has one of the nights from `from` up to the night before `to`.
  bool overlaps(std::string_view from, std::string_view to) const { return arrive < to && from < depart; }
  std::int64_t nights() const;

  CatalogueUnit unit;
  std::string arrive;
  std::string depart;
  std::int64_t guests = 0;
};

struct BookingLine : ValidLine {
  /// By the two marks alone, whatever the dates say.
  StayState stay() const;

  LineId id = 0;
  std::optional<UnixTime> checked_in_at;
  std::optional<UnixTime> checked_out_at;
};

struct Booking : BookingHeader {
  /// Upcoming while all its lines are, departed once all are, and in house in between.
  StayState stay() const;
  /// The earliest arrival and the latest departure of its lines; empty when it has none.
  std::string arrive() const;
  std::string depart() const;

  /// By id.
  std::vector<BookingLine> lines;
};

/// The day of a stored date. One that is damaged counts as day 0 rather than failing a whole page.
DayNumber stored_day(std::string_view date);

}  // namespace vendalune
