/*
 * Parses the bundled country list once, on first use, and reads single texts out of its entries.
 */
#include "settings/presets.h"

#include "base/assets.h"

namespace vendalune {

const JsonArray& country_presets() {
  static const JsonArray presets = parse_json(asset("countries.json")).value().as_array();
  return presets;
}

std::string_view preset_text(const Json& preset, std::string_view key) {
  return preset.at(key).as_string();
}

}  // namespace vendalune
