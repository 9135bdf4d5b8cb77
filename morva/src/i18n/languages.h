#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/enum_names.h"

namespace vendalune {

/// In the order of every language menu. `name_of` gives the code, and `parse_enum` reads one.
enum class Lang { Ko, En, Fr, De, ZhHans, ZhHant, Ja, Es, Th, Vi, Hi, Ru, It };
constexpr auto enum_names(Lang) {
  return std::array{"ko", "en", "fr", "de", "zh-Hans", "zh-Hant", "ja", "es", "th", "vi", "hi", "ru", "it"};
}

struct Language {
  Lang lang;
  std::string_view native_name;
};

inline constexpr std::array<Language, 13> LANGUAGES{{
    {Lang::Ko, "한국어"},
    {Lang::En, "English"},
    {Lang::Fr, "Français"},
    {Lang::De, "Deutsch"},
    {Lang::ZhHans, "简体中文"},
    {Lang::ZhHant, "繁體中文"},
    {Lang::Ja, "日本語"},
    {Lang::Es, "Español"},
    {Lang::Th, "ไทย"},
    {Lang::Vi, "Tiếng Việt"},
    {Lang::Hi, "हिन्दी"},
    {Lang::Ru, "Русский"},
    {Lang::It, "Italiano"},
}};

/// Our language for a tag such as "en_GB" or "zh-TW", if we have one.
std::optional<Lang> normalize_lang_tag(std::string_view tag);

/// The language that was chosen in this browser, else the best one that it asks for, else English.
Lang pick_language(std::string_view cookie, std::string_view accept_language);

}  // namespace vendalune
