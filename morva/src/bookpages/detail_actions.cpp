/*
 * Builds the buttons of a booking's page and the bottom bar that names the most likely next step.
 * The booking's status decides which buttons come into question, and the stay states of its lines
 * decide which of those have something to act on. The button row and the bar both ask the view for
 * its primary action, so the marked button and the bar's label agree.
 */
#include <fmt/format.h>

#include "bookpages/detail_pieces.h"
#include "bookpages/frame.h"
#include "bookpages/guest_form.h"

namespace vendalune {
namespace {

Html primary_mark(const DetailView& view, PrimaryAction action) {
  // The view names a single action and each caller passes a different one, so at most one button
  // of the row carries the mark.
  return attribute_if(view.primary_action() == action, "data-primary");
}

/// A button that acts on all the lines in one state of their stay.
struct StayButton {
  std::string_view hook;
  std::string_view label_key;
  // The state that a line must be in now, not the one that the button brings it to.
  StayState lines;
};

constexpr StayButton CHECK_IN{"data-checkin", "bd_checkin", StayState::Upcoming};
constexpr StayButton CHECK_OUT{"data-checkout", "bd_checkout", StayState::InHouse};
constexpr StayButton UNDO_CHECK_IN{"data-checkin-undo", "bd_checkin_undo", StayState::InHouse};
constexpr StayButton UNDO_CHECK_OUT{"data-checkout-undo", "bd_checkout_undo", StayState::Departed};

/// Nothing when it would have no line to act on. `before` and `after` are attributes around the lines' ids.
Html render_stay_button(const DetailView& view, const StayButton& button, const Html& before = {},
                        const Html& after = {}) {
  const std::vector<LineId> ids = view.lines_in(button.lines);
  if (!view.is_confirmed() || ids.empty()) return {};
  return view.button(button.hook, button.label_key,
                     html(R"({} data-lines="{}"{})", before, fmt::to_string(fmt::join(ids, ",")), after));
}

Html render_more_actions(const DetailView& view) {
  // Built for every active booking, but handed to the template only for a hold; otherwise its
  // place stays empty.
  const Html extend_hold = html(R"({} <label>{} <select name="hold_hours">{}</select></label>)",
                                view.button("data-extend-hold", "bd_extend_hold"), view.text("book_hold_hours"),
                                render_hold_hours_options(view.lang));
  return render_template_file("booking-more", view.lang,
                              {{"extend_hold", view.is_hold() ? extend_hold : Html()},
                               {"question", view.text("bd_cancel_q", {{"code", view.booking.code}})},
                               {"arrive", view.booking.arrive()}});
}

Html render_action_buttons(const DetailView& view) {
  // A called-off booking offers reinstatement alone: the early return also leaves out the further
  // actions at the end.
  if (!view.is_active()) return view.button("data-reinstate", "bd_reinstate");

  Html buttons;
  if (view.is_hold())
    buttons += view.button("data-confirm-hold", "bd_confirm_hold", primary_mark(view, PrimaryAction::ConfirmHold));
  // For a hold, this and the other stay buttons come out empty, since they require a confirmed
  // booking. Editing the lines is open to both.
  buttons += render_stay_button(view, CHECK_IN, primary_mark(view, PrimaryAction::CheckIn),
                                html(R"( data-arrive="{}")", view.booking.arrive()));
  buttons += render_stay_button(view, CHECK_OUT, primary_mark(view, PrimaryAction::CheckOut));
  buttons += view.button("data-edit-lines", "bd_edit_stay");
  buttons += render_stay_button(view, UNDO_CHECK_IN);
  buttons += render_stay_button(view, UNDO_CHECK_OUT);
  return buttons + render_more_actions(view);
}

// Confirming a hold has its label key written here and at its button, so the two must change
// together; the other labels come from the shared constants.
Html primary_label(const DetailView& view) {
  switch (view.primary_action()) {
    case PrimaryAction::ConfirmHold: return view.text("bd_confirm_hold");
    case PrimaryAction::CheckIn: return view.text(CHECK_IN.label_key);
    case PrimaryAction::CheckOut: return view.text(CHECK_OUT.label_key);
    case PrimaryAction::None: break;
  }
  return {};
}

}  // namespace

Html render_actions(const DetailView& view) {
  return html("<div data-actions data-status-actions>{}{}</div>", render_action_buttons(view),
              render_error_line(view.lang));
}

Html render_bottom_bar(const DetailView& view) {
  return html(R"(<div data-bottom-bar hidden><span data-bar-state>{}</span> )"
              R"(<button type="button" data-bar-primary>{}</button></div>)",
              render_state_text(view), primary_label(view));
}

}  // namespace vendalune
