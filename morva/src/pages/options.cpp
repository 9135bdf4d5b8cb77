/*
 * Builds the option elements that go inside a select. Options with text values go through
 * render_option, which compares as text, and numbers go through render_number_option. When nothing
 * equals `current`, no option is marked, and a browser then shows the first one of an ordinary
 * drop-down list.
 */
#include "pages/options.h"

#include <set>

#include "base/dates.h"
#include "i18n/catalogue.h"

namespace vendalune {

Html render_option(std::string_view current, const Option& option) {
  return html(R"(<option value="{}"{}>{}</option>)", option.value, attribute_if(option.value == current, "selected"),
              option.label);
}

Html render_options(const std::vector<Option>& options, std::string_view current) {
  return html_each(options, [&](const Option& option) { return render_option(current, option); });
}

Html render_number_option(std::int64_t current, std::int64_t value, const Html& label) {
  return html(R"(<option value="{}"{}>{}</option>)", value, attribute_if(value == current, "selected"), label);
}

Html translated_options(Lang lang, std::string_view key_prefix, std::span<const char* const> words,
                        std::string_view current) {
  return html_each(words, [&](std::string_view word) {
    return render_option(current, {word, translate(lang, fmt::format("{}{}", key_prefix, word))});
  });
}

// Both ends are included, so 1 to 3 gives three options. If `first` is above `last`, the result is
// empty.
Html number_options(std::int64_t first, std::int64_t last, std::int64_t current) {
  Html options;
  for (std::int64_t number = first; number <= last; ++number) {
    options += render_number_option(current, number, to_html(number));
  }
  return options;
}

Html time_options(std::string_view current) {
  // Times with leading zeros sort as text in clock order. The set thus puts 14:10 between 14:00
  // and 14:15, and adding 14:15 again changes nothing.
  std::set<std::string> times;
  for (int minute = 0; minute < 24 * 60; minute += 15)
    times.insert(fmt::format("{:02}:{:02}", minute / 60, minute % 60));
  if (valid_hhmm(current)) times.emplace(current);
  return html_each(times, [&](const std::string& time) { return render_option(current, {time, time}); });
}

Html optional_time_options(const Html& no_time_label, std::string_view current) {
  return html(R"(<option value=""{}>{}</option>)", attribute_if(!valid_hhmm(current), "selected"), no_time_label) +
         time_options(current);
}

Html language_options(std::string_view current) {
  return html_each(LANGUAGES, [&](const Language& language) {
    return render_option(current, {name_of(language.lang), language.native_name});
  });
}

}  // namespace vendalune
