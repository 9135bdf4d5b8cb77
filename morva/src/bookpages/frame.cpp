#include "bookpages/frame.h"

namespace vendalune {
namespace {

/// What the scripts need besides the catalogue's booking and front-desk texts.
constexpr std::array GENERAL_TEXT_KEYS{"rt_times_fmt", "rt_save",       "rt_cancel",   "set_saved",
                                       "confirm_yes",  "gender_female", "gender_male", "err_generic"};

Html render_script_data(const BookingPageContext& page, const Html& extra) {
  JsonObject texts = texts_json(page.lang, collect_script_text_keys());
  for (const std::string_view key : GENERAL_TEXT_KEYS) texts[key] = translate(page.lang, key);

  const Settings& settings = page.settings;
  return html(R"(<div id="vdb" hidden data-lang="{}" data-role="{}" data-country="{}" data-date-format="{}")"
              R"( data-day-boundary="{}" data-decimals="{}" data-texts="{}"{}></div>)",
              page.lang, page.user.role, settings.text("country"), settings.text("date_format"),
              settings.integer("day_boundary_hour"), settings.integer("decimals"), write_json(texts), extra);
}

}  // namespace

Html render_booking_page(const BookingPageContext& page, const BookingPageLayout& layout) {
  const Html home_link = html(R"(<p><a href="/">{}</a></p>)", translate(page.lang, "home"));
  return render_page(page.lang, {.title = layout.title,
                                 .content = home_link + layout.content + render_script_data(page, layout.script_data),
                                 .before_main = render_top_bar(page),
                                 .styles = {"/bookings.css"},
                                 .scripts = {"/bookings.js", layout.script}});
}

Html render_booking_page(const BookingPageContext& page, std::string_view title_key, std::string_view template_name,
                         std::string_view script, const TemplateVars& vars) {
  return render_booking_page(page, {.title = html_escape(translate(page.lang, title_key)),
                                    .script = script,
                                    .content = render_template_file(template_name, page.lang, vars)});
}

Html render_error_line(Lang lang) {
  return render_template_file("booking-error", lang);
}

}  // namespace vendalune
