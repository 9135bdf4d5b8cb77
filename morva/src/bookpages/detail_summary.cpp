/*
 * Writes the top of a booking's page: the header, the badges and the alerts, along with the short
 * state text that the bottom bar also uses. The alerts are first collected as plain records and
 * then rendered, because the block around them has to know whether any is due. Where the UTC day
 * and the device's day may differ, an alert is written but hidden. The wording of a hold depends
 * on whether it has run out, which is asked of the view each time.
 */
#include <algorithm>

#include "bookpages/detail_pieces.h"

namespace vendalune {
namespace {

Html hold_end(const DetailView& view) {
  return view.booking.hold_until ? time_element(*view.booking.hold_until) : Html();
}

// A hold that has run out gets a word of its own in place of the stored status. The word serves as
// the badge's data attribute and, behind "st_", as the catalogue key, so the two cannot drift
// apart.
std::string_view status_key(const DetailView& view) {
  return view.hold_ended() ? "hold_ended" : name_of(view.booking.status);
}

Html status_text(const DetailView& view) {
  // Only a running hold names its end; an ended one falls through to its own label.
  if (view.is_hold() && !view.hold_ended()) return view.text("st_hold_until", {{"time", hold_end(view)}});
  return view.status_label(status_key(view));
}

// The leading blank separates the badge from the one before it.
Html badge(std::string_view hook, const Html& text) {
  return html(R"( <span class="badge" {}>{}</span>)", hook, text);
}

struct Alert {
  std::string_view kind;
  /// The name of the section that it leads to.
  std::string_view section;
  Html text;
  // Placed directly behind another attribute, so it must begin with a blank unless it is empty.
  Html attributes;
  /// One that is not due by the UTC day is written all the same where it may be due by the device's date.
  bool due = true;
};

// The order of the checks is the order on the page: the guest's record first, then the hold, then
// what the day brings. Several alerts can apply at once.
std::vector<Alert> collect_alerts(const DetailView& view) {
  const BookingDetail& booking = view.booking;
  const auto on_day = [](const std::string& date) { return html(R"( data-day="{}")", date); };
  std::vector<Alert> alerts;

  if (const GuestHistory& visits = booking.visits; visits.noshows + visits.cancels > 0) {
    alerts.push_back(
        {"caution", "visits", view.text("al_caution_fmt", {{"noshows", visits.noshows}, {"cancels", visits.cancels}})});
  }
  // Asked before is_hold, which is also true of a hold that has ended.
  if (view.hold_ended()) {
    alerts.push_back({"hold", "stay", view.text("st_hold_ended"), html(" data-hold-ended")});
  } else if (view.is_hold()) {
    alerts.push_back({"hold", "stay", view.text("al_hold_fmt", {{"time", hold_end(view)}})});
  }
  // The device's date can be a day off the UTC one in either direction, so the alert is written
  // for -1, 0 and 1 days but shown at first only for 0. A known time of arrival makes it
  // pointless.
  if (const auto days = view.days_to_arrival;
      days && std::abs(*days) <= 1 && view.is_active() && view.stay == StayState::Upcoming && !booking.eta) {
    alerts.push_back({"eta", "guest", view.text("al_eta_unknown"), on_day(booking.arrive()), *days == 0});
  }
  // There is no lower limit here: a guest still in house 3 days past departure gives -3 and the
  // alert is due. With 1 day to go it is written but hidden.
  if (const auto days = view.days_to_departure;
      days && *days <= 1 && view.is_confirmed() && view.stay == StayState::InHouse) {
    alerts.push_back({"leaves", "stay", view.text("al_leaves_today"), on_day(booking.depart()), *days <= 0});
  }
  return alerts;
}

Html render_alert(const Alert& alert) {
  return html(R"(<a data-alert="{}"{} href="#sec-{}"{}>{}</a> )", alert.kind, alert.attributes, alert.section,
              attribute_if(!alert.due, "hidden"), alert.text);
}

}  // namespace

Html render_header(const DetailView& view, const Html& flash) {
  const BookingDetail& booking = view.booking;
  const Html made = view.text(
      "bd_created_fmt", {{"time", time_element(booking.created_at)}, {"name", booking.created_by_name.value_or("")}});
  return render_template_file("booking-head", view.lang,
                              {{"arrive", booking.arrive()},
                               {"depart", booking.depart()},
                               {"stay", view.stay},
                               {"status", booking.status},
                               {"name", booking.guest_name},
                               {"stay_summary", view.stay_summary()},
                               {"code", booking.code},
                               {"flash", flash},
                               {"made", made}});
}

Html render_badges(const DetailView& view) {
  const BookingDetail& booking = view.booking;
  const std::int64_t earlier_visits = booking.visits.count;

  Html badges = html(R"(<span class="badge" data-status="{}">{}</span>)", status_key(view), status_text(view));
  // Before arrival the state text is the same as the status badge, so a second badge would only
  // repeat it.
  if (view.stay != StayState::Upcoming) badges += badge("data-stay-badge", render_state_text(view));
  badges += badge("data-source", view.source_text());
  if (booking.eta) badges += badge("data-eta", html("{}: {}", view.text("book_eta"), *booking.eta));
  // The count covers earlier visits only, so this one is added: 2 earlier visits make this the
  // 3rd.
  badges += badge("data-visit", earlier_visits > 0 ? view.text("bd_repeat_fmt", {{"n", earlier_visits + 1}})
                                                   : view.text("bd_first_visit"));
  if (!booking.vehicle.empty())
    badges += badge("data-vehicle", html("{}: {}", view.text("book_vehicle"), booking.vehicle));
  return html("<div data-badges>{}</div>", badges);
}

Html render_alerts(const DetailView& view) {
  const std::vector<Alert> alerts = collect_alerts(view);
  if (alerts.empty()) return {};
  // With alerts present but none due, the whole block is hidden too, so no empty frame shows. With
  // no alerts at all there is no block.
  return html("<div data-alerts{}>{}</div>", attribute_if(std::ranges::none_of(alerts, &Alert::due), "hidden"),
              html_each(alerts, render_alert));
}

// Once a guest has arrived, the stay says more than the booking's status and takes its place.
Html render_state_text(const DetailView& view) {
  if (view.stay == StayState::Upcoming) return status_text(view);
  return view.text(view.stay == StayState::InHouse ? "bd_stay_in" : "bd_stay_out");
}

}  // namespace vendalune
