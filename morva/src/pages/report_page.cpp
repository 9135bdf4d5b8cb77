/*
 * Fills the "report" template with the link back to the settings, the address for mail and the
 * block for sending, which depends on whether an endpoint is set.
 */
#include "pages/report_page.h"

#include "base/publisher.h"
#include "pages/fragments.h"

namespace vendalune {
namespace {

Html render_send_block(Lang lang, std::string_view endpoint) {
  // The button exists only with an endpoint, so its `data-url` is never empty.
  if (endpoint.empty()) return html(R"(<p class="muted" data-report-no-url>{}</p>)", translate(lang, "report_no_url"));
  return html(R"(<button type="button" data-report-send data-url="{}">{}</button>)", endpoint,
              translate(lang, "report_send"));
}

}  // namespace

Html render_report_page(const PageContext& page, std::string_view endpoint) {
  return render_user_page(page, "report_title", "report",
                          {{"hub_back", settings_back_link(page.lang, page.user.role)},
                           {"send_block", render_send_block(page.lang, endpoint)},
                           {"report_mail_to", BUGS_MAIL}});
}

}  // namespace vendalune
