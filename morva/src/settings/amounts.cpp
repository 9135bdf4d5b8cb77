/*
 * Accepts or refuses amounts read from JSON, and writes amounts out with the property's
 * separators. Both directions scale by a power of ten to count in smallest units, since a whole
 * number can be checked and rounded more easily than a fraction. An accepted amount is returned as
 * it was given, not scaled.
 */
#include "settings/amounts.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace vendalune {
namespace {

/// In cents, or whatever the smallest unit is.
double in_smallest_units(double amount, int decimals) {
  return amount * std::pow(10.0, decimals);
}

}  // namespace

int money_decimals(const Settings& settings) {
  return static_cast<int>(std::clamp<std::int64_t>(settings.integer("decimals"), 0, MAX_DECIMALS));
}

std::optional<double> as_amount(const Json& value, int decimals, double most) {
  const auto amount = as_number(value);
  if (!amount || *amount < 0 || *amount > most) return std::nullopt;

  // Most decimal fractions have no exact binary form: 0.07 times 100 is not quite 7.
  constexpr double TOLERANCE = 1e-6;
  // With two decimals 0.075 gives 7.5 units and is refused. A huge amount can overflow to infinity
  // here, which is refused too.
  const double units = in_smallest_units(*amount, decimals);
  return std::isfinite(units) && std::abs(units - std::round(units)) <= TOLERANCE ? amount : std::nullopt;
}

std::string setting_text(const Settings& settings, std::string_view key) {
  const Json& value = settings.values().at(key);
  return value.is_number() ? write_json(value) : std::string(as_text(value).value_or(""));
}

std::string format_amount(const Settings& settings, double amount) {
  const int decimals = money_decimals(settings);
  // Padding to one digit more than the decimals keeps a zero before the separator: 0.05 is 5
  // units, written "005" and then "0.05".
  std::string text = fmt::format("{:0{}.0f}", std::round(in_smallest_units(amount, decimals)), decimals + 1);

  std::size_t position = text.size() - static_cast<std::size_t>(decimals);
  if (decimals > 0) text.insert(position, setting_text(settings, "decimal_sep"));
  const std::string thousands = setting_text(settings, "thousands_sep");
  // Going from right to left keeps the remaining positions valid: "1234567" is split at 4, then at
  // 1.
  while (position > 3) {
    position -= 3;
    text.insert(position, thousands);
  }
  return text;
}

}  // namespace vendalune
