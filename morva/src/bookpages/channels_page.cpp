/*
 * Renders the channels page: a row for each channel, a note when there are none, and buttons that
 * suggest names still missing from the list. The suggestions depend on the country in the settings
 * and on the channels passed in.
 */
#include "bookpages/channels_page.h"

#include <algorithm>

#include "base/unicode.h"

namespace vendalune {
namespace {

struct Suggestion {
  std::string_view name;
  /// Empty for a site that is common everywhere.
  std::string_view country;
};

// The buttons appear in this order. An entry without a country leaves it empty, which shows it
// everywhere.
constexpr Suggestion SUGGESTIONS[] = {
    {"Booking.com"},
    {"Airbnb"},
    {"Agoda"},
    {"Expedia"},
    {"Trip.com"},
    {"Hostelworld"},
    {"Vrbo"},
    {"네이버 예약", "KR"},
    {"야놀자", "KR"},
    {"여기어때", "KR"},
    {"楽天トラベル", "JP"},
    {"じゃらん", "JP"},
};

Html render_suggestions(const std::vector<Channel>& channels, std::string_view country) {
  return html_each(SUGGESTIONS, [&](const Suggestion& suggestion) {
    const auto has_its_name = [&](const Channel& channel) {
      // Both names are lowered, so a channel typed in other capitals still counts as present.
      return to_lower(channel.name) == to_lower(suggestion.name);
    };
    // The country must match exactly, capitals included. With no country set, only the entries
    // without one are offered.
    if (!suggestion.country.empty() && suggestion.country != country) return Html();
    // Channels that are switched off count as well, so their names are not suggested a second
    // time.
    if (std::ranges::any_of(channels, has_its_name)) return Html();
    // The name is both the button's label and the value in `data-suggest`. The space at the end
    // keeps neighbouring buttons apart.
    return html(R"(<button type="button" data-suggest="{0}">{0}</button> )", suggestion.name);
  });
}

Html render_channel_row(Lang lang, const Channel& channel) {
  // The number of uses goes in twice, plain as `used` and as a translated text for reading.
  return render_template_file("channel-row", lang,
                              {{"id", channel.id},
                               {"name", channel.name},
                               {"used", channel.used},
                               {"used_txt", fill_text_html(lang, "ch_used_fmt", {{"n", channel.used}})},
                               {"checked", attribute_if(channel.active, "checked")}});
}

}  // namespace

Html render_channels_page(const BookingPageContext& page, const std::vector<Channel>& channels) {
  const Html rows = html_each(channels, [&](const Channel& channel) { return render_channel_row(page.lang, channel); });
  // The note is rendered in any case but put on the page only when the list is empty.
  const Html empty_note = render_template(R"(<p class="muted" data-ch-empty>{{ch_empty}}</p>)", page.lang);
  return render_booking_page(page, "ch_title", "channels", "/chan.js",
                             {{"rows", rows},
                              {"empty_note", channels.empty() ? empty_note : Html()},
                              {"suggestions", render_suggestions(channels, page_setting(page.settings, "country"))}});
}

}  // namespace vendalune
