/*
 * Puts together the booking and front-desk pages: the link home, the page's own content and a
 * hidden element are joined in that order and handed to render_page. The hidden element carries
 * the language, the user's role, four settings and a JSON object of texts in its attributes, which
 * is how the server's values reach the scripts. Both functions that take a page's template end in
 * the overload that takes a layout, so a change there shows on their pages too.
 */
#include "bookpages/frame.h"

#include "settings/amounts.h"

namespace vendalune {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> PAGE_SETTING_DEFAULTS{{
    {"country", ""},
    {"date_format", "YYYY-MM-DD"},
    {"day_boundary_hour", "6"},
    {"decimals", "2"},
}};

/// What the scripts need besides the catalogue's booking and front-desk texts.
constexpr std::array GENERAL_TEXT_KEYS{"rt_times_fmt", "rt_save",       "rt_cancel",   "set_saved",
                                       "confirm_yes",  "gender_female", "gender_male", "err_generic"};

// `extra` follows the closing quote of data-texts directly, so without a leading blank its first
// attribute would run into that one.
Html render_script_data(const BookingPageContext& page, const Html& extra) {
  JsonObject texts = texts_json(page.lang, collect_script_text_keys());
  // Written after the catalogue's keys, so a key that is in both lists is simply set again.
  for (const std::string_view key : GENERAL_TEXT_KEYS) texts[key] = translate(page.lang, key);

  const auto setting = [&](std::string_view key) { return page_setting(page.settings, key); };
  return html(R"(<div id="vdb" hidden data-lang="{}" data-role="{}" data-country="{}" data-date-format="{}")"
              R"( data-day-boundary="{}" data-decimals="{}" data-texts="{}"{}></div>)",
              page.lang, page.user.role, setting("country"), setting("date_format"), setting("day_boundary_hour"),
              setting("decimals"), write_json(texts), extra);
}

}  // namespace

std::string page_setting(const Settings& settings, std::string_view key) {
  std::string text = setting_text(settings, key);
  // Only an empty text falls back: "0" for day_boundary_hour stays "0", while an empty one becomes
  // "6". A key that the table lacks gives an empty text, not an error.
  if (!text.empty()) return text;
  const auto* fallback = std::ranges::find(PAGE_SETTING_DEFAULTS, key, [](const auto& entry) { return entry.first; });
  return fallback == PAGE_SETTING_DEFAULTS.end() ? "" : std::string(fallback->second);
}

Html render_booking_page(const BookingPageContext& page, const BookingPageLayout& layout) {
  const Html home_link = html(R"(<p><a href="/">{}</a></p>)", translate(page.lang, "home"));
  return render_page(page.lang, {.title = layout.title,
                                 .title_alone = layout.title_alone,
                                 .content = home_link + layout.content + render_script_data(page, layout.script_data),
                                 .before_main = render_top_bar(page),
                                 .styles = {"/bookings.css"},
                                 .scripts = {"/bookings.js", layout.script}});
}

Html render_booking_page(const BookingPageContext& page, std::string_view title_key, std::string_view template_name,
                         std::string_view script, const TemplateVars& vars) {
  // A title is Html, so the translated text is escaped here, before the layout takes it.
  return render_booking_page(page, {.title = html_escape(translate(page.lang, title_key)),
                                    .script = script,
                                    .content = render_template_file(template_name, page.lang, vars)});
}

Html render_front_desk_page(const BookingPageContext& page, std::string_view title_key, std::string_view template_name,
                            std::string_view script) {
  return render_booking_page(page, {.title = html_escape(translate(page.lang, title_key)),
                                    .title_alone = true,
                                    .script = script,
                                    .content = render_template_file(template_name, page.lang)});
}

Html render_error_line(Lang lang) {
  return render_template_file("booking-error", lang);
}

}  // namespace vendalune
