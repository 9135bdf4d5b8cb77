#include "i18n/languages.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

bool is_traditional_chinese(std::string_view tag) {
  if (contains(tag, "hans")) return false;
  return contains(tag, "hant") || tag.ends_with("-tw") || tag.ends_with("-hk") || tag.ends_with("-mo") ||
         contains(tag, "-tw-") || contains(tag, "-hk-");
}

/// Whether a decimal number that a float cannot hold is too large rather than too small: whether its first
/// significant digit stands at a power of ten of 0 or more. Such a number is far from 1 either way.
bool is_large(std::string_view number) {
  const std::size_t mark = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, mark);
  std::int64_t exponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view digits = number.substr(mark + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    // Beyond this the mantissa's length, bounded by the header's, no longer counts.
    constexpr std::int64_t far = std::int64_t{1} << 40;
    exponent = std::min(parse_id(digits).value_or(far), far);
    if (negative) exponent = -exponent;
  }
  const std::string_view whole = cut(mantissa, '.').before;
  std::int64_t power = std::ranges::count_if(whole, is_ascii_digit) - 1;
  for (const char c : mantissa) {
    if (c >= '1' && c <= '9') return power + exponent >= 0;
    if (is_ascii_digit(c)) --power;
  }
  return false;
}

/// The first well-formed "q=" among an Accept-Language entry's parameters. A number beyond a float's range
/// rounds to infinity or to zero, as any decimal number rounds to its nearest float.
float weight_of(std::span<const std::string_view> parameters) {
  for (const std::string_view parameter : parameters) {
    const auto [name, number] = cut(trim(parameter), '=');
    if (name != "q" || !number) continue;
    std::string_view digits = *number;
    if (digits.starts_with('+') && !digits.substr(1).starts_with('-')) digits.remove_prefix(1);
    float weight = 0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, weight);
    if (end != last) continue;
    if (error == std::errc{}) return weight;
    if (error == std::errc::result_out_of_range) {
      const float magnitude = is_large(digits) ? std::numeric_limits<float>::infinity() : 0.0F;
      return digits.starts_with('-') ? -magnitude : magnitude;
    }
  }
  return 1;
}

}  // namespace

std::optional<Lang> normalize_lang_tag(std::string_view tag) {
  std::string plain = ascii_lower(trim(tag));
  std::ranges::replace(plain, '_', '-');
  const std::string_view primary = cut(plain, '-').before;
  if (primary == "zh") return is_traditional_chinese(plain) ? Lang::ZhHant : Lang::ZhHans;
  return parse_enum<Lang>(primary);
}

Lang pick_language(std::string_view cookie, std::string_view accept_language) {
  if (const auto chosen = parse_enum<Lang>(cookie)) return *chosen;

  Lang best = Lang::En;
  float best_weight = 0;
  for (const std::string_view entry : split(accept_language, ',')) {
    const auto parts = split(entry, ';');
    const auto lang = normalize_lang_tag(parts.front());
    const float weight = weight_of(std::span(parts).subspan(1));
    if (lang && weight > best_weight) {
      best = *lang;
      best_weight = weight;
    }
  }
  return best;
}

}  // namespace vendalune
