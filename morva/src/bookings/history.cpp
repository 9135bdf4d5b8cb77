/*
 * Finds a guest's other bookings by the end of the phone number and sums them up. One scan picks
 * the ids whose phone matches, a second query sorts those by arrival, and the counts are taken
 * from that whole list. Only the first 20 are then loaded in full.
 */
#include "bookings/history.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"
#include "bookings/store.h"

namespace vendalune {
namespace {

constexpr std::size_t PHONE_KEY_DIGITS = 8;
constexpr std::size_t MAX_HISTORY_ITEMS = 20;

std::optional<std::string> phone_key(std::string_view phone) {
  std::string digits = last_digits(phone, PHONE_KEY_DIGITS);
  // An empty key would match every booking, since `has_phone_key` would have nothing left to
  // compare.
  if (digits.size() < PHONE_KEY_DIGITS) return std::nullopt;
  return digits;
}

/// Whether `phone` has `key` as its last digits: asked of every booking, so it makes no text of them.
bool has_phone_key(std::string_view phone, std::string_view key) {
  auto wanted = key.rbegin();
  for (auto c = phone.rbegin(); c != phone.rend() && wanted != key.rend(); ++c) {
    // `wanted` moves only when a digit is met, so punctuation is skipped: "+1 555 1234-5678"
    // matches the key "12345678", with the dash passed over between 5 and 4.
    if (is_ascii_digit(*c) && *c != *wanted++) return false;
  }
  // A phone that runs out of digits before the key does is no match.
  return wanted == key.rend();
}

struct Visit {
  std::string arrive;
  BookingId id = 0;
  BookingStatus status = BookingStatus::Confirmed;
};

/// The latest first.
Result<std::vector<Visit>> other_visits(Db& db, BookingId id, const std::string& key) {
  // Every booking's phone is looked at, so it is only lent, and the few that match are read again.
  std::vector<BookingId> ids;
  TRY(db_scan(db, "SELECT id, guest_phone FROM bookings WHERE id <> ?", {id}, [&](const RowView& row) {
    if (has_phone_key(row.text(1), key)) ids.push_back(row.integer(0));
  }));
  if (ids.empty()) return std::vector<Visit>();
  // The ids are integers from the table, so they are joined into the SQL as they are. A booking
  // without lines has NULL as its arrival, which SQLite puts last in descending order.
  return db_query(db,
                  fmt::format(R"(
      SELECT (SELECT MIN(arrive) FROM booking_lines WHERE booking_id = b.id), id, status FROM bookings b
      WHERE id IN ({}) ORDER BY 1 DESC, id DESC)",
                              fmt::join(ids, ",")),
                  {}, [](const Row& row) {
                    return Visit{row.text(0), row.integer(1), row.choice(2, BookingStatus::Confirmed)};
                  });
}

JsonObject history_item_json(const Booking& booking) {
  return {{"id", booking.id},
          {"code", booking.code},
          {"arrive", booking.arrive()},
          {"depart", booking.depart()},
          {"status", name_of(booking.status)},
          {"stay", name_of(booking.stay())}};
}

}  // namespace

Result<GuestHistory> guest_history(Db& db, const BookingHeader& booking) {
  const auto key = phone_key(booking.guest_phone);
  if (!key) return GuestHistory();
  TRY_ASSIGN(const auto visits, other_visits(db, booking.id, *key));

  GuestHistory history{.count = std::ssize(visits),
                       .noshows = std::ranges::count(visits, BookingStatus::NoShow, &Visit::status),
                       .cancels = std::ranges::count(visits, BookingStatus::Cancelled, &Visit::status)};
  // Since missing arrivals sort last, an empty one in front means that no visit has an arrival.
  if (!visits.empty() && !visits.front().arrive.empty()) history.last_arrive = visits.front().arrive;

  // With 25 visits 20 ids are listed, with 3 visits 3, so `first` never asks for more than there
  // are.
  std::vector<BookingId> listed(std::min(visits.size(), MAX_HISTORY_ITEMS));
  std::ranges::transform(std::span(visits).first(listed.size()), listed.begin(), &Visit::id);
  TRY_ASSIGN(history.items, load_bookings(db, listed));
  return history;
}

JsonObject guest_history_json(const GuestHistory& history) {
  return {{"count", history.count},
          {"last_arrive", json_or_null(history.last_arrive)},
          {"noshows", history.noshows},
          {"cancels", history.cancels},
          {"items", json_array(history.items, history_item_json)}};
}

}  // namespace vendalune
