/*
 * Renders the frames of the calendar, the booking list and the new booking form, which their
 * scripts then fill. The wishes and proposals from an address only choose starting values here: an
 * unknown span or an impossible departure is replaced, not refused. The helpers above build the
 * option lists and the calendar's body, and the public functions hand them to the shared page
 * frame as template variables.
 */
#include "bookpages/booking_pages.h"

#include <algorithm>

#include "bookpages/guest_form.h"
#include "pages/options.h"

namespace vendalune {
namespace {

// The usual span has to be one of these, or no option would be the current one when the wish is
// missing or not offered.
constexpr std::array CAL_DAY_SPANS{7, 14, 21, 31};
constexpr std::int64_t USUAL_DAY_SPAN = 14;

Html render_days_options(Lang lang, std::optional<std::int64_t> wish) {
  // A wish for 21 days stands, while 10 or no wish gives 14.
  const std::int64_t current = wish && std::ranges::count(CAL_DAY_SPANS, *wish) > 0 ? *wish : USUAL_DAY_SPAN;
  return html_each(CAL_DAY_SPANS, [&](int days) {
    return render_number_option(current, days, fill_text_html(lang, "cal_days_fmt", {{"n", days}}));
  });
}

Html render_calendar_body(const PageContext& page, bool has_rooms) {
  // The grid scrolls, and a cleaner's has nothing to focus inside it: the keyboard reaches it as a whole.
  constexpr std::string_view grid =
      R"(<div class="cal-wrap" tabindex="0" role="region" aria-label="{{cal_title}}"><table data-cal></table></div>)"
      R"(<p class="muted" data-cal-loading>{{cal_loading}}</p>)";
  // The table is left empty for the script. Without rooms there is no table at all, only a note.
  if (has_rooms) return render_template(grid, page.lang);

  Html note = render_template(R"(<p class="muted" data-cal-empty>{{cal_no_rooms}}</p>)", page.lang);
  // Only an owner gets the link to the rooms; others see the note alone.
  if (page.user.role == Role::Owner)
    note += render_template(R"(<p><a href="/rooms">{{cal_rooms_link}}</a></p>)", page.lang);
  return note;
}

Html render_status_options(Lang lang) {
  // "active" and "all" are no statuses of a booking, so they are added around the names of the
  // enum. A status added there appears here too and needs its own "st_" text. The list starts on
  // "active".
  return render_option("active", {"active", translate(lang, "bl_status_active")}) +
         translated_options(lang, "st_", enum_names(BookingStatus{}), "active") +
         render_option("active", {"all", translate(lang, "bl_status_all")});
}

}  // namespace

Html render_calendar_page(const BookingPageContext& page, const CalendarWish& wish, bool has_rooms) {
  // Without a wished first day `from_val` is empty, and no date is made up here.
  return render_booking_page(page, "cal_title", "calendar", "/cal.js",
                             {{"from_val", wish.from ? day_to_date(*wish.from) : ""},
                              {"days_options", render_days_options(page.lang, wish.days)},
                              {"cal_body", render_calendar_body(page, has_rooms)}});
}

Html render_booking_list_page(const BookingPageContext& page) {
  return render_booking_page(page, "bl_title", "booking-list", "/blist.js",
                             {{"status_options", render_status_options(page.lang)}});
}

Html render_new_booking_page(const BookingPageContext& page, const StayProposal& proposal,
                             const std::vector<Channel>& channels) {
  // The empty `{}` starts the form with the defaults of `GuestFields`, such as a booking by phone.
  TemplateVars vars{{"guest_fields", render_guest_fields(page.lang, {}, channels, page.user.role == Role::Owner)},
                    {"hours_options", render_hold_hours_options(page.lang)},
                    {"errline", render_error_line(page.lang)}};
  // A departure without an arrival is ignored, and the date variables are then not set at all.
  if (const auto arrive = proposal.arrive) {
    // The stay has at least one night: arriving on 10 May, a departure on 8 May or none at all
    // becomes 11 May, and one on 13 May stays and gives 3 nights.
    const DayNumber depart = std::max(proposal.depart.value_or(*arrive), *arrive + 1);
    vars.emplace_back("arrive_val", day_to_date(*arrive));
    vars.emplace_back("depart_val", day_to_date(depart));
    vars.emplace_back("nights_txt", fill_text_html(page.lang, "book_nights_fmt", {{"n", depart - *arrive}}));
  }
  // The content is rendered here first, so that the proposed unit can go along as an attribute for
  // the script. The space before `data-unit` parts it from what it follows.
  return render_booking_page(page,
                             {.title = html_escape(translate(page.lang, "bn_title")),
                              .script = "/book.js",
                              .content = render_template_file("booking-new", page.lang, vars),
                              .script_data = proposal.unit ? html(R"( data-unit="{}")", *proposal.unit) : Html()});
}

}  // namespace vendalune
