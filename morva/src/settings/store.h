// The property's settings: built-in defaults, overlaid by the `settings` table. Nothing is cached, so a saved change
// holds from the next request on.
#pragma once

#include "db/db.h"

namespace vendalune {

/// Always holds every key, in a fixed order. A stored value keeps its JSON type; the typed readers fall back on the
/// default when that type is wrong.
class Settings {
 public:
  /// The defaults.
  Settings();

  const JsonObject& values() const { return values_; }

  /// Ignores a key that is no setting.
  void set(std::string_view key, Json value);

  std::string_view text(std::string_view key) const;
  std::int64_t integer(std::string_view key) const;
  bool flag(std::string_view key) const;

 private:
  JsonObject values_;
};

Result<Settings> load_settings(Db& db);

/// Whether country, currency and time zone have been chosen.
bool is_configured(const Settings& settings);

/// Whether dorm beds can be set up and sold.
bool hostel_mode_on(const Settings& settings);

/// The name in every page's top bar. It is kept in `meta`, not among the settings.
Result<std::string> property_name(Db& db);
Result<void> store_property_name(Db& db, std::string_view name);

JsonObject settings_json(const Settings& settings, std::string_view name);

}  // namespace vendalune
