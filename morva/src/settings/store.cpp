#include "settings/store.h"

#include "db/meta.h"

namespace vendalune {
namespace {

const JsonObject& defaults() {
  static const JsonObject values{
      {"country", ""},
      {"currency", ""},
      {"decimals", 2},
      {"thousands_sep", ","},
      {"decimal_sep", "."},
      {"tax_name", ""},
      {"tax_rate", nullptr},
      {"tax_included", true},
      {"city_tax_mode", "none"},
      {"city_tax_amount", 0},
      {"timezone", ""},
      {"day_boundary_hour", 6},
      {"checkin_time", "15:00"},
      {"checkout_time", "11:00"},
      {"checkin_by_day", JsonObject()},
      {"checkout_by_day", JsonObject()},
      {"late_arrival_after", "22:00"},
      {"phone_cc", ""},
      {"date_format", "YYYY-MM-DD"},
      {"week_start", 1},
      {"default_lang", "en"},
      {"business_name", ""},
      {"business_no", ""},
      {"address", ""},
      {"phone", ""},
      {"email", ""},
      {"hostel_mode", false},
      {"child_free_age", 5},
      {"business_name_en", ""},
      {"property_type", ""},
      {"website", ""},
      {"bank_name", ""},
      {"bank_account", ""},
      {"bank_holder", ""},
      {"report_url", ""},
  };
  return values;
}

template <class As>
auto typed_value(const JsonObject& values, std::string_view key, As as) {
  const auto value = as(values.at(key));
  return value ? *value : as(defaults().at(key)).value();
}

}  // namespace

Settings::Settings() : values_(defaults()) {}

void Settings::set(std::string_view key, Json value) {
  if (Json* held = values_.if_contains(key)) *held = std::move(value);
}

std::string_view Settings::text(std::string_view key) const {
  return typed_value(values_, key, as_text);
}

std::int64_t Settings::integer(std::string_view key) const {
  return typed_value(values_, key, as_integer);
}

bool Settings::flag(std::string_view key) const {
  return typed_value(values_, key, as_boolean);
}

Result<Settings> load_settings(Db& db) {
  Settings settings;
  TRY(db_for_each(db, "SELECT key, val FROM settings", {}, [&](const Row& row) {
    if (auto value = parse_json(row.text(1))) settings.set(row.text(0), std::move(*value));
  }));
  return settings;
}

bool is_configured(const Settings& settings) {
  return !settings.text("country").empty() && !settings.text("currency").empty() && !settings.text("timezone").empty();
}

Result<std::string> property_name(Db& db) {
  TRY_ASSIGN(const auto name, meta_value(db, "property_name"));
  return name.value_or("");
}

Result<void> store_property_name(Db& db, std::string_view name) {
  return store_meta_value(db, "property_name", name);
}

JsonObject settings_json(const Settings& settings, std::string_view name) {
  JsonObject reply{{"configured", is_configured(settings)}, {"property_name", name}};
  reply.insert(settings.values().begin(), settings.values().end());
  return reply;
}

}  // namespace vendalune
