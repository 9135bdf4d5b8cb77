/*
 * Shows the lines of a booking, first as a table to read and, while the booking is active, again
 * as a form to change them. Both are made by running a row function over the same lines, so their
 * rows stand in the same order. How far a line's stay has come is read from its check-in and
 * check-out times, which pick its mark and its buttons.
 */
#include <algorithm>

#include "bookpages/detail_pieces.h"
#include "bookpages/frame.h"
#include "pages/options.h"

namespace vendalune {
namespace {

Html render_line_mark(const DetailView& view, const BookingLine& line) {
  // Check-out is asked first because a line with both times set has left; the other way round it
  // would still read as in house.
  if (line.checked_out_at) return view.text("bd_line_out_fmt", {{"time", time_element(*line.checked_out_at)}});
  if (line.checked_in_at) return view.text("bd_line_in_fmt", {{"time", time_element(*line.checked_in_at)}});
  return {};
}

/// A single line needs none: the booking's own buttons are about that line.
Html render_line_buttons(const DetailView& view, const BookingLine& line) {
  if (!view.is_confirmed() || view.booking.lines.size() < 2) return {};

  // Ties the button to one line. It begins with a blank because it is placed directly behind the
  // button's hook.
  const Html id = html(R"( data-line="{}")", line.id);
  // Only the latest step can be undone: a line that has left offers no undo of its check-in until
  // its check-out is undone.
  if (line.checked_out_at) return view.button("data-line-checkout-undo", "bd_checkout_undo", id);
  if (line.checked_in_at) {
    return view.button("data-line-checkout", "bd_checkout", id) +
           view.button("data-line-checkin-undo", "bd_checkin_undo", id);
  }
  // The date is this line's own arrival, which may be later than the first arrival that the
  // booking's button carries.
  return view.button("data-line-checkin", "bd_checkin", html(R"({} data-arrive="{}")", id, line.arrive));
}

Html render_table_row(const DetailView& view, const BookingLine& line) {
  // Asked for each line, so two lines of one booking may show different hours.
  const StayTimes times = view.booking.times_of(line);
  const Html dates = html(R"({}<br><span class="muted">{} · {}</span>)", view.date_range(line.arrive, line.depart),
                          view.text("book_nights_fmt", {{"n", line.nights()}}),
                          view.text("rt_times_fmt", {{"in", times.checkin.time}, {"out", times.checkout.time}}));
  return html(R"(<tr data-line-id="{}"><td>{}</td><td>{}</td><td>{}</td><td>{}{}</td></tr>)", line.id,
              view.unit_label(line.unit), dates, line.guests, render_line_mark(view, line),
              render_line_buttons(view, line));
}

/// A line keeps its guests even when its room type has since been made smaller.
Html guest_count_options(const BookingLine& line) {
  // A line of 4 guests in a room that now takes 2 still offers 1 to 4, with 4 chosen. With the
  // room's limit alone the present number would be missing from the menu. A bed offers 1 and
  // nothing else.
  const std::int64_t most = line.unit.is_bed() ? 1 : std::max(line.guests, line.unit.max_guests);
  return number_options(1, most, line.guests);
}

/// The menu holds only the line's own unit until the script has asked which others are free.
Html render_form_row(const DetailView& view, const BookingLine& line) {
  // The unit goes in twice, as the key that identifies it and as the label to read. For a bed the
  // guests' part is marked hidden, though its options are filled in all the same.
  return render_template_file("booking-line-row", view.lang,
                              {{"id", line.id},
                               {"arrive", line.arrive},
                               {"depart", line.depart},
                               {"unit", line.unit.key()},
                               {"unit_name", view.unit_label(line.unit)},
                               {"guests_hidden", attribute_if(line.unit.is_bed(), "hidden")},
                               {"guest_options", guest_count_options(line)}});
}

}  // namespace

Html render_stay_section(const DetailView& view) {
  const auto& lines = view.booking.lines;
  // Takes the row function as an argument, so the table and the form share one loop.
  const auto each_line = [&](auto render) {
    return html_each(lines, [&](const BookingLine& line) { return render(view, line); });
  };
  // Used twice, so the table and the form each have their own place for an error.
  const Html error_line = render_error_line(view.lang);
  const Html total = view.text("bd_total_fmt", {{"rooms", lines.size()}, {"guests", view.total_guests()}});

  Html content = render_template_file(
      "booking-stay", view.lang, {{"rows", each_line(render_table_row)}, {"total", total}, {"errline", error_line}});
  // A called-off booking keeps its table but gets no form. A hold gets one even after its end,
  // since it still counts as active.
  if (view.is_active()) {
    content += render_template_file("booking-lines-form", view.lang,
                                    {{"rows", each_line(render_form_row)}, {"errline", error_line}});
  }
  return render_section("stay", view.text("bd_stay"), view.open_folds().stay, view.stay_summary(), content);
}

}  // namespace vendalune
