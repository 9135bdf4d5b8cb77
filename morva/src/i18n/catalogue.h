// Every word that the pages show, from assets/texts/. A language is read when first asked for; safe on any thread.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "i18n/languages.h"

namespace vendalune {

/// Key to text, in the order of the files.
const JsonObject& texts_for_lang(Lang lang);

/// Empty for an unknown key; never the text of another language.
std::string_view translate(Lang lang, std::string_view key);

/// The keys whose texts the booking and front-desk pages hand to their scripts.
const std::vector<std::string>& collect_script_text_keys();

/// An object of the given keys with their texts, for a page script.
template <class Keys>
JsonObject texts_json(Lang lang, const Keys& keys) {
  JsonObject texts;
  for (const std::string_view key : keys) texts[key] = translate(lang, key);
  return texts;
}

}  // namespace vendalune
