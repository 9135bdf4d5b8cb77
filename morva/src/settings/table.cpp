/*
 * Defines which settings exist, what they start as and what may be saved for them. Small factories
 * build the rules, which take the incoming JSON and return the value to store or nothing.
 * `Settings` takes its defaults and its order of keys from this table, and `update_settings` finds
 * the rule by key. A rule sees a single value, so conditions between two settings are checked
 * during the update.
 */
#include "settings/table.h"

#include <algorithm>
#include <limits>

#include "base/dates.h"
#include "base/fields.h"
#include "base/text.h"
#include "i18n/languages.h"
#include "settings/amounts.h"
#include "settings/text_forms.h"

namespace vendalune {
namespace {

using Checked = std::optional<Json>;

/// Stores the value exactly as it came, if it passes the test.
template <class Test>
Setting::Rule value_where(Test test) {
  // The test is captured by copy because the rule outlives this call. It may return an optional
  // instead of a bool: what counts then is whether it holds a value, so `as_boolean` lets false
  // pass as well as true.
  return [=](const Json& value) { return test(value) ? Checked(value) : std::nullopt; };
}

/// Stores the trimmed text, if it has at most `most` characters and the form.
template <class Form>
Setting::Rule text(std::size_t most, Form has_form) {
  // The form is tested on the trimmed text, which is also what gets stored, so the stored value
  // can differ from the one sent.
  return [=](const Json& value) {
    const auto trimmed = read_text_field(value, 0, most);
    return trimmed && has_form(*trimmed) ? Checked(*trimmed) : std::nullopt;
  };
}

Setting::Rule text(std::size_t most) {
  return text(most, [](std::string_view) { return true; });
}

Setting::Rule integer_up_to(std::int64_t most) {
  return value_where(integer_between(0, most));
}

Setting::Rule exactly_one_of(const std::vector<Json>& choices) {
  return value_where([=](const Json& value) { return std::ranges::count(choices, value) > 0; });
}

template <std::size_t COUNT>
auto is_among(const std::array<const char*, COUNT>& choices) {
  return [=](std::string_view word) { return std::ranges::count(choices, word) > 0; };
}

// The empty text stands for no choice, so a property type can be cleared again.
bool is_property_type(std::string_view word) {
  return word.empty() || is_among(PROPERTY_TYPES)(word);
}

/// A whole number stays one and a fraction a fraction, so that it comes back as it was written; only 0.0 becomes 0.
Checked read_amount_field(const Json& value, double most) {
  // The limit is MAX_DECIMALS, not the property's own "decimals", so 12.345 is accepted even where
  // amounts are shown with two.
  const auto amount = as_amount(value, MAX_DECIMALS, most);
  if (!amount) return std::nullopt;
  return *amount == 0 ? Json(0) : value;
}

Checked any_amount(const Json& value) {
  return read_amount_field(value, std::numeric_limits<double>::max());
}

// Null is the default of "tax_rate" and is kept apart from a rate of 0.
Checked percentage_or_null(const Json& value) {
  return value.is_null() ? Checked(value) : read_amount_field(value, 100);
}

Checked time_of_day(const Json& value) {
  return text(5, valid_hhmm)(value);
}

/// {"5":"16:00"} is Friday at four.
Checked times_by_weekday(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  JsonObject times;
  for (const auto& entry : value.get_object()) {
    const std::string_view day = entry.key();
    const Checked time = time_of_day(entry.value());
    // The length is tested as well because "10" also sorts between "0" and "6" as text. One bad
    // day or time refuses the whole object; days left out are simply not set.
    if (day.size() != 1 || day < "0" || day > "6" || !time) return std::nullopt;
    times[day] = *time;
  }
  return times;
}

}  // namespace

std::span<const Setting> settings_table() {
  // The defaults do not pass through the rules. An empty currency, for instance, means that none
  // has been chosen yet: `is_configured` looks for that, and the rule does not let it be saved
  // again. A new row must have a default of the type with which its setting is read, and its place
  // here decides its place in replies.
  static const Setting table[] = {
      {"country", "", text(2, is_country_code)},
      {"currency", "", text(3, is_currency_code)},
      {"decimals", 2, integer_up_to(MAX_DECIMALS)},
      {"thousands_sep", ",", exactly_one_of({"", " ", "'", ",", "."})},
      {"decimal_sep", ".", exactly_one_of({",", "."})},
      {"tax_name", "", text(40)},
      {"tax_rate", nullptr, percentage_or_null},
      {"tax_included", true, value_where(as_boolean)},
      {"city_tax_mode", "none", text(32, is_among(CITY_TAX_MODES))},
      {"city_tax_amount", 0, any_amount},
      {"timezone", "", text(64, is_timezone_name)},
      {"day_boundary_hour", 6, integer_up_to(23)},
      {"checkin_time", "15:00", time_of_day},
      {"checkout_time", "11:00", time_of_day},
      {"checkin_by_day", JsonObject(), times_by_weekday},
      {"checkout_by_day", JsonObject(), times_by_weekday},
      {"late_arrival_after", "22:00", time_of_day},
      {"phone_cc", "", text(4, is_digits)},
      {"date_format", "YYYY-MM-DD", text(10, is_among(DATE_FORMATS))},
      {"week_start", 1, exactly_one_of({0, 1, 6})},
      {"default_lang", "en", text(16, parse_enum<Lang>)},
      {"business_name", "", text(100)},
      {"business_no", "", text(40)},
      {"address", "", text(200)},
      {"phone", "", text(30, is_phone_number)},
      {"email", "", text(120, is_email_address)},
      {"hostel_mode", false, value_where(as_boolean)},
      {"child_free_age", 5, integer_up_to(MAX_CHILD_FREE_AGE)},
      {"business_name_en", "", text(100)},
      {"property_type", "", text(32, is_property_type)},
      {"website", "", text(200, is_web_address)},
      {"bank_name", "", text(60)},
      {"bank_account", "", text(40, is_account_number)},
      {"bank_holder", "", text(60)},
      {"report_url", "", text(200, is_secure_web_address)},
  };
  return table;
}

}  // namespace vendalune
