/*
 * Puts a booking's page together: one view is built from the booking, each piece is rendered from
 * it in page order, and the result goes into the common frame with the page's script and the
 * booking's id and code.
 */
#include "bookpages/detail_page.h"

#include "bookpages/detail_pieces.h"
#include "pages/fragments.h"

namespace vendalune {

Html render_booking_detail_page(const BookingPageContext& page, const BookingDetail& booking,
                                const std::vector<Channel>& channels, JustDone just_done) {
  // The view keeps a reference to the booking, so it must not outlive it. Sharing one view also
  // means that all pieces count days from the same moment.
  const DetailView view(page.lang, booking);
  const Html flash = just_done == JustDone::Created
                         ? html(R"(<p class="ok" role="status">{}</p>)", view.text("bn_created"))
                         : render_saved_banner(page.lang, just_done == JustDone::Saved);
  const Html content = render_header(view, flash) + render_badges(view) + render_alerts(view) + render_actions(view) +
                       render_guest_section(view, channels) + render_contact_links(view) + render_note_section(view) +
                       render_stay_section(view) + render_earlier_stays(view) + render_log(view) +
                       render_bottom_bar(view);
  return render_booking_page(
      page, {.title = view.text("bd_title_fmt", {{"code", booking.code}}),
             .script = "/book.js",
             .content = content,
             .script_data = html(R"( data-booking-id="{}" data-code="{}")", booking.id, booking.code)});
}

// The name becomes the anchor: "stay" gives "sec-stay", which is where an alert with that section
// name leads. Renaming a section therefore means changing its alerts too.
Html render_section(std::string_view name, const Html& title, bool open, const Html& summary, const Html& content) {
  return html(R"(<section id="sec-{0}" data-sec="{0}"><h2>{1}</h2>)"
              R"(<details data-fold{2}><summary>{3}</summary>{4}</details></section>)",
              name, title, attribute_if(open, "open"), summary, content);
}

}  // namespace vendalune
