#include "i18n/languages.h"

#include <algorithm>
#include <charconv>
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

/// The first well-formed "q=" among an Accept-Language entry's parameters.
float weight_of(std::span<const std::string_view> parameters) {
  for (const std::string_view parameter : parameters) {
    const auto [name, number] = cut(trim(parameter), '=');
    if (name != "q" || !number) continue;
    std::string_view digits = *number;
    if (digits.starts_with('+') && !digits.substr(1).starts_with('-')) digits.remove_prefix(1);
    float weight = 0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, weight);
    if (error == std::errc{} && end == last) return weight;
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
