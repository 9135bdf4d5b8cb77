/*
 * Builds the settings in memory by laying the stored rows over the defaults of the settings table,
 * and turns them into the reply for the pages. The typed readers check the type at each reading,
 * so a stored value of the wrong type does no harm to them. The property's name takes a separate
 * path through `meta`.
 */
#include "settings/store.h"

#include "db/meta.h"
#include "settings/table.h"

namespace vendalune {
namespace {

const JsonObject& defaults() {
  static const JsonObject values = [] {
    JsonObject all;
    for (const Setting& setting : settings_table()) all[setting.key] = setting.default_value;
    return all;
  }();
  return values;
}

// The key must be one of the table's, and its default must have the type that `as` reads;
// otherwise there is nothing to fall back on.
template <class As>
auto typed_value(const JsonObject& values, std::string_view key, As as) {
  const auto value = as(values.at(key));
  return value ? *value : as(defaults().at(key)).value();
}

}  // namespace

Settings::Settings() : values_(defaults()) {}

void Settings::set(std::string_view key, Json value) {
  // Only a key already held is replaced, so the set of keys and their order stay those of the
  // defaults.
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
    // A row whose text is not JSON is skipped and leaves the default in force.
    if (auto value = parse_json(row.text(1))) settings.set(row.text(0), std::move(*value));
  }));
  return settings;
}

bool is_configured(const Settings& settings) {
  return !settings.text("country").empty() && !settings.text("currency").empty() && !settings.text("timezone").empty();
}

bool hostel_mode_on(const Settings& settings) {
  return settings.flag("hostel_mode");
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
