/*
 * Builds the settings page from the stored settings, the backup folder and the change log.
 * form_values prepares the values of the form: options with the stored choice marked, attributes
 * for check boxes, and plain text for typed fields. render_settings_page then adds the list of
 * links, the backup box and the audit table to the same variables and renders the "settings"
 * template with them. Nothing here changes a setting.
 */
#include "pages/settings_page.h"

#include <algorithm>

#include "pages/audit_table.h"
#include "pages/options.h"
#include "settings/amounts.h"
#include "settings/presets.h"
#include "settings/stay_times.h"
#include "settings/table.h"

namespace vendalune {
namespace {

/// Its label is the text "set_sec_" and its key.
struct SettingsEntry {
  std::string_view key;
  // A target with "#" leads to a section of this page, one with "/" to a page of its own.
  std::string_view target;
};

// The order here is the order of the list on the page.
constexpr SettingsEntry SETTINGS_ENTRIES[] = {
    {"biz", "#s-biz"},       {"money", "#s-money"},     {"time", "#s-time"},       {"features", "#s-features"},
    {"rooms", "/rooms"},     {"channels", "/channels"}, {"staff", "/staff"},       {"look", "/look"},
    {"account", "/account"}, {"connect", "/connect"},   {"backups", "#s-backups"}, {"audit", "#s-audit"},
    {"report", "/report"},
};

/// The placeholders of the settings that are typed in: "v_" and the key.
constexpr std::string_view TYPED_FIELDS[] = {
    "v_currency",     "v_tax_name",    "v_tax_rate", "v_city_tax_amount", "v_business_name", "v_business_name_en",
    "v_business_no",  "v_address",     "v_phone",    "v_email",           "v_website",       "v_bank_name",
    "v_bank_account", "v_bank_holder", "v_timezone", "v_phone_cc",        "v_report_url",
};

/// `formatExample` of the page's script redraws the same number.
constexpr double EXAMPLE_AMOUNT = 1234567.891;

Html render_entry(Lang lang, const SettingsEntry& entry) {
  return html(R"(<li><a href="{}" data-entry="{}">{}</a></li>)", entry.target, entry.key,
              translate(lang, fmt::format("set_sec_{}", entry.key)));
}

// The value is empty, so this choice is marked exactly when the setting is the empty text.
Html unset_option(std::string_view current) {
  return render_option(current, {"", "—"});
}

// The list runs from the unset choice through the presets to the choice for other countries. A
// code that matches none of them marks nothing.
Html country_options(Lang lang, std::string_view current) {
  const auto option = [&](std::string_view code, std::string_view name) {
    return render_option(current, {code, fmt::format("{} ({})", name, code)});
  };
  const Html presets = html_each(country_presets(), [&](const Json& preset) {
    return option(preset_text(preset, "code"),
                  fmt::format("{} — {}", preset_text(preset, "name"), preset_text(preset, "name_en")));
  });
  return unset_option(current) + presets + option(OTHER_COUNTRY, translate(lang, "set_country_other"));
}

// The value is the bare hour and only the label is padded: 7 is sent as "7" and shown as "07:00".
// As options are compared as text, a stored "07" would mark nothing.
Html hour_options(std::string_view current) {
  Html options;
  for (int hour = 0; hour < 24; ++hour) {
    options += render_option(current, {std::to_string(hour), fmt::format("{:02}:00", hour)});
  }
  return options;
}

Html by_day_time_options(Lang lang, std::optional<std::string_view> current) {
  // A weekday without its own time marks the first choice, which stands for the general time.
  return optional_time_options(html_escape(translate(lang, "set_same_default")), current.value_or(""));
}

/// Starts with the week's first day.
Html render_by_day_rows(Lang lang, const Settings& settings) {
  // In C++ the remainder of a negative number is negative, so 7 is added before the next remainder
  // is taken: -1 becomes 6. With a week start of 6 this is 13, and the rows run 6, 0, 1 and on to
  // 5, where 0 is Sunday.
  const auto first_day = static_cast<int>(settings.integer("week_start") % 7 + 7);
  Html rows;
  for (int place = 0; place < 7; ++place) {
    const int weekday = (first_day + place) % 7;
    rows += render_template_file(
        "settings-day", lang,
        {{"weekday", weekday},
         {"day_name", translate(lang, fmt::format("day_{}", weekday))},
         {"o_checkin", by_day_time_options(lang, weekday_time(settings, "checkin_by_day", weekday))},
         {"o_checkout", by_day_time_options(lang, weekday_time(settings, "checkout_by_day", weekday))}});
  }
  return rows;
}

bool has_weekday_times(const Settings& settings, std::string_view key) {
  // A value that is not an object counts as having no times, just like an empty object.
  const JsonObject* times = settings.values().at(key).if_object();
  return times && !times->empty();
}

TemplateVars form_values(Lang lang, const Settings& settings) {
  const auto text = [&](std::string_view key) { return setting_text(settings, key); };
  // The last choice has an empty value and means digits without grouping. Here the empty text is a
  // real choice and not a missing one.
  const std::vector<Option> thousands{{",", "1,234"}, {".", "1.234"}, {" ", "1 234"}, {"'", "1'234"}, {"", "1234"}};
  const std::vector<Option> week_starts{
      {"1", translate(lang, "set_mon")}, {"6", translate(lang, "set_sat")}, {"0", translate(lang, "set_sun")}};
  const auto date_format_option = [&](const char* format) {
    return render_option(text("date_format"), {format, format});
  };
  // One weekday time in either setting is enough to open the section, so that existing exceptions
  // are in view.
  const bool by_day = has_weekday_times(settings, "checkin_by_day") || has_weekday_times(settings, "checkout_by_day");

  // The example amount is formatted with the stored settings, so it shows their effect as soon as
  // the page loads. The age for free children is clamped to the offered range, so a stored value
  // above the limit shows as MAX_CHILD_FREE_AGE.
  TemplateVars vars{
      {"o_country", country_options(lang, text("country"))},
      {"o_decimals", number_options(0, MAX_DECIMALS, settings.integer("decimals"))},
      {"o_thousands_sep", render_options(thousands, text("thousands_sep"))},
      {"o_decimal_sep", render_options({{".", "0.5"}, {",", "0,5"}}, text("decimal_sep"))},
      {"example_val", format_amount(settings, EXAMPLE_AMOUNT)},
      {"c_tax_included", attribute_if(settings.flag("tax_included"), "checked")},
      {"o_city_tax_mode", translated_options(lang, "set_ct_", CITY_TAX_MODES, text("city_tax_mode"))},
      {"o_child_free_age",
       number_options(0, MAX_CHILD_FREE_AGE,
                      std::clamp<std::int64_t>(settings.integer("child_free_age"), 0, MAX_CHILD_FREE_AGE))},
      {"o_property_type",
       unset_option(text("property_type")) + translated_options(lang, "pt_", PROPERTY_TYPES, text("property_type"))},
      {"o_day_boundary_hour", hour_options(text("day_boundary_hour"))},
      {"o_checkin_time", time_options(text("checkin_time"))},
      {"o_checkout_time", time_options(text("checkout_time"))},
      {"by_day_open", attribute_if(by_day, "open")},
      {"by_day_rows", render_by_day_rows(lang, settings)},
      {"o_date_format", html_each(DATE_FORMATS, date_format_option)},
      {"o_week_start", render_options(week_starts, text("week_start"))},
      {"o_default_lang", language_options(text("default_lang"))},
      {"c_hostel_mode", attribute_if(hostel_mode_on(settings), "checked")},
  };
  // Dropping the two characters "v_" gives the key, so "v_tax_rate" is filled from "tax_rate". A
  // name in TYPED_FIELDS must therefore match both the template and the setting.
  for (const std::string_view placeholder : TYPED_FIELDS) vars.emplace_back(placeholder, text(placeholder.substr(2)));
  return vars;
}

Html render_newest_backup(Lang lang, const BackupEntry& entry) {
  const std::string_view stamp = entry.stamp;
  // Reads the stamp by position: year, month and day fill characters 0 to 7, character 8 is
  // skipped, and hour and minute fill 9 to 12. If those last four are 0945, the line says 09:45
  // UTC. The stamp must have at least 13 characters.
  const std::string when = fmt::format("{}-{}-{} {}:{} UTC", stamp.substr(0, 4), stamp.substr(4, 2), stamp.substr(6, 2),
                                       stamp.substr(9, 2), stamp.substr(11, 2));
  return fill_text_html(lang, "set_backup_line", {{"file", entry.file_name}, {"when", when}});
}

Html render_backup_box(Lang lang, const std::optional<BackupFolder>& backups) {
  // The last entry is taken as the newest, so the entries must be sorted from oldest to newest. An
  // empty folder and a missing one give the same text.
  Html newest = html(R"(<p class="muted">{}</p>)", backups && !backups->entries.empty()
                                                       ? render_newest_backup(lang, backups->entries.back())
                                                       : html_escape(translate(lang, "set_backup_none")));
  // Without a folder there is no path to show, so the line stands alone without the box.
  if (!backups) return newest;
  return html(R"(<fieldset data-backups><legend>{}</legend><p class="muted">{}</p>{}</fieldset>)",
              translate(lang, "set_backup_title"),
              fill_text_html(lang, "set_backup_folder", {{"path", path_text(backups->path)}}), newest);
}

}  // namespace

Html render_settings_page(const PageContext& page, const Settings& settings, const std::optional<BackupFolder>& backups,
                          const std::vector<AuditRow>& audit) {
  const Lang lang = page.lang;
  TemplateVars vars = form_values(lang, settings);
  // The property's name comes from the page context, which is why TYPED_FIELDS does not list it.
  vars.insert(vars.end(),
              {{"entries", html_each(SETTINGS_ENTRIES, [&](const auto& entry) { return render_entry(lang, entry); })},
               {"back_link", render_template(R"(<a href="#settings-list" data-back-list>{{set_back_list}}</a>)", lang)},
               {"v_property_name", page.property_name},
               {"backups_box", render_backup_box(lang, backups)},
               {"audit_table", render_audit_table(lang, audit)}});
  return render_user_page(page, "settings_link", "settings", vars);
}

}  // namespace vendalune
