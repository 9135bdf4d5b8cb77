// Amounts of money and rates: which are acceptable, and how the property writes them.
#pragma once

#include "settings/store.h"

namespace vendalune {

inline constexpr int MAX_DECIMALS = 3;

/// The property's number of decimal places, 0 to MAX_DECIMALS.
int money_decimals(const Settings& settings);

/// A number from 0 to `most` with no more than `decimals` decimal places.
std::optional<double> as_amount(const Json& value, int decimals, double most);

/// A setting as a page shows it: a text as it is, a number as its JSON text, anything else as the empty text, never the
/// default. Amounts read their separators so too, and look as the settings page says they will.
std::string setting_text(const Settings& settings, std::string_view key);

/// A non-negative amount with the property's decimals and separators, halves rounded up: "1,234.50".
std::string format_amount(const Settings& settings, double amount);

}  // namespace vendalune
