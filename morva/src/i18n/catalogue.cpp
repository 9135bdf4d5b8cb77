#include "i18n/catalogue.h"

#include <fmt/core.h>

#include <mutex>

#include "base/assets.h"

namespace vendalune {
namespace {

JsonObject merge_text_chunks(Lang lang, std::initializer_list<std::string_view> chunks) {
  JsonObject texts;
  for (const std::string_view chunk : chunks) {
    const auto parsed = parse_json(asset(fmt::format("texts/{}/{}.json", name_of(lang), chunk)));
    if (!parsed || !parsed->is_object()) continue;
    for (const auto& [key, text] : parsed->get_object()) texts[key] = text;
  }
  return texts;
}

}  // namespace

const JsonObject& texts_for_lang(Lang lang) {
  struct Entry {
    std::once_flag loaded;
    JsonObject texts;
  };
  static std::array<Entry, LANGUAGES.size()> catalogue;

  Entry& entry = catalogue.at(static_cast<std::size_t>(lang));
  std::call_once(entry.loaded, [&] {
    entry.texts = merge_text_chunks(lang, {"general", "settings", "bookings", "today"});
  });
  return entry.texts;
}

std::string_view translate(Lang lang, std::string_view key) {
  return as_text(member(texts_for_lang(lang), key)).value_or("");
}

const std::vector<std::string>& collect_script_text_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const auto& entry : merge_text_chunks(Lang::En, {"bookings", "today"})) all.emplace_back(entry.key());
    return all;
  }();
  return keys;
}

}  // namespace vendalune
