// One booking as its page sees it: the facts and phrases that several pieces of the page share.
//
// What depends on the date is decided here by the UTC day. The page's script decides it again by the business date,
// which only the device knows.
#pragma once

#include "bookings/detail.h"
#include "i18n/templates.h"

namespace vendalune {

/// What the desk is most likely to do next.
enum class PrimaryAction { None, ConfirmHold, CheckIn, CheckOut };

/// Which folds start open.
struct OpenFolds {
  bool guest = false;
  bool more_guest = false;
  bool note = false;
  bool stay = false;
  bool log = false;
};

struct DetailView {
  DetailView(Lang page_lang, const BookingDetail& detail);

  /// Confirmed or on hold, even if the hold has ended.
  bool is_active() const { return !is_called_off(booking.status); }
  bool is_confirmed() const { return booking.status == BookingStatus::Confirmed; }
  bool is_hold() const { return booking.status == BookingStatus::Hold; }
  bool hold_ended() const { return booking.hold_ended(booking.now); }

  std::int64_t total_guests() const;
  std::vector<LineId> lines_in(StayState state) const;
  PrimaryAction primary_action() const;
  OpenFolds open_folds() const;

  /// A catalogue text, with its placeholders filled.
  Html text(std::string_view key, const TemplateVars& vars = {}) const { return fill_text_html(lang, key, vars); }
  /// In the property's date format.
  std::string date(std::string_view stored) const;
  /// Neither date breaks at a line's end: for the lines' rows, where the column is narrow.
  Html date_range(std::string_view arrive, std::string_view depart) const;
  Html status_label(std::string_view status) const { return text(fmt::format("st_{}", status)); }
  Html unit_label(const CatalogueUnit& unit) const;
  Html source_text() const;
  /// The units, the dates and the nights, as plain text.
  Html stay_summary() const;

  /// A button for the script to find by `hook`; further attributes come with their leading blank.
  Html button(std::string_view hook, std::string_view label_key, const Html& attributes = {}) const;

  const Lang lang;
  const BookingDetail& booking;
  const StayState stay;
  /// From today to the first arrival and to the last departure; nothing for a booking without such a date.
  const std::optional<DayNumber> days_to_arrival;
  const std::optional<DayNumber> days_to_departure;
};

/// An instant in UTC, which the script turns into the device's time.
Html time_element(UnixTime time);

/// Adds a label unless it is there already.
void append_once(std::vector<Html>& labels, Html label);

}  // namespace vendalune
