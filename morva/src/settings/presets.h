// The usual money, time, date and tax settings of each country that the settings page offers.
#pragma once

#include "base/json.h"

namespace vendalune {

/// The country code of a property that no preset fits.
inline constexpr std::string_view OTHER_COUNTRY = "XX";

/// The objects of assets/countries.json, read when first asked for; safe on any thread.
const JsonArray& country_presets();

/// The text under "code", "name" or "name_en".
std::string_view preset_text(const Json& preset, std::string_view key);

}  // namespace vendalune
