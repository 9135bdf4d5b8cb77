#pragma once

#include "base/actor.h"
#include "settings/store.h"

namespace vendalune {

struct SavedSettings {
  Settings settings;
  std::string property_name;
};

/// Saves the settings that the body names, and "property_name", inside the caller's transaction. The first member
/// that is unknown or breaks its rule is refused. Only what really changed reaches the audit trail.
Result<SavedSettings> update_settings(Db& db, const JsonObject& body, const Actor& actor);

}  // namespace vendalune
