/*
 * Checks a whole request before storing any of it, then records what changed. Each member goes
 * through its rule, the results are laid over the current settings, and the combination is checked
 * before the first row is written. Storing is one statement per member, so if one fails, the
 * caller must roll back to undo those before it.
 */
#include "settings/update.h"

#include <algorithm>

#include "base/fields.h"
#include "settings/audit.h"
#include "settings/table.h"

namespace vendalune {
namespace {

constexpr std::string_view NAME_KEY = "property_name";

std::optional<Json> checked_value(std::string_view key, const Json& value) {
  // The name has no row in the settings table, so its limits stand here; unlike most texts it may
  // not be empty.
  if (key == NAME_KEY) return std::optional<Json>(read_text_field(value, 1, 100));
  const auto table = settings_table();
  const auto setting = std::ranges::find(table, key, &Setting::key);
  return setting != table.end() ? setting->rule(value) : std::nullopt;
}

/// The body with each value as it will be stored.
Result<JsonObject> check_members(const JsonObject& body) {
  JsonObject updates;
  for (const auto& entry : body) {
    TRY_ASSIGN(updates[entry.key()], or_else(checked_value(entry.key(), entry.value()), invalid_field(entry.key())));
  }
  return updates;
}

/// Otherwise "1.234" could be read both ways.
Result<void> require_distinct_separators(const Settings& settings, const JsonObject& updates) {
  // The settings already include the updates, so a new separator is also compared with a stored
  // one. The error names the thousands separator only if it was sent without the other.
  if (settings.text("thousands_sep") != settings.text("decimal_sep")) return {};
  const bool only_thousands = updates.contains("thousands_sep") && !updates.contains("decimal_sep");
  return invalid_field(only_thousands ? "thousands_sep" : "decimal_sep");
}

Result<void> store_member(Db& db, std::string_view key, const Json& value, const Actor& actor) {
  if (key == NAME_KEY) return store_property_name(db, value.get_string());
  TRY(db_execute(db, "INSERT OR REPLACE INTO settings(key,val,updated_at,updated_by) VALUES(?,?,?,?)",
                 {key, write_json(value), actor.now, actor.id}));
  return {};
}

}  // namespace

Result<SavedSettings> update_settings(Db& db, const JsonObject& body, const Actor& actor) {
  TRY_ASSIGN(const JsonObject updates, check_members(body));
  TRY_ASSIGN(Settings settings, load_settings(db));
  TRY_ASSIGN(std::string name, property_name(db));
  // Must be taken before the updates are applied, or there would be no old values to compare with.
  const JsonObject before = settings_json(settings, name);

  // "property_name" is among the updates too, but `set` ignores it, so the name is replaced
  // separately.
  for (const auto& entry : updates) settings.set(entry.key(), entry.value());
  if (const auto new_name = as_text(member(updates, NAME_KEY))) name = *new_name;
  TRY(require_distinct_separators(settings, updates));

  for (const auto& entry : updates) TRY(store_member(db, entry.key(), entry.value(), actor));
  // Members sent with their old value are still stored, but without any change no audit row is
  // written.
  if (const auto changes = describe_changes(before, updates)) {
    TRY(audit_log(db, actor.now, actor.id, "settings.update", *changes));
  }
  return SavedSettings{std::move(settings), std::move(name)};
}

}  // namespace vendalune
