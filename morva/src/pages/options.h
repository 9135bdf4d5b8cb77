// The contents of select elements.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/html.h"
#include "i18n/languages.h"

namespace vendalune {

struct Option {
  Option(std::string_view option_value, std::string_view option_label) : value(option_value), label(option_label) {}

  std::string value;
  std::string label;
};

Html render_option(std::string_view current, const Option& option);
Html render_options(const std::vector<Option>& options, std::string_view current);
Html render_number_option(std::int64_t current, std::int64_t value, const Html& label);

/// Each word under the catalogue's text for `key_prefix` and that word.
Html translated_options(Lang lang, std::string_view key_prefix, std::span<const char* const> words,
                        std::string_view current);

Html number_options(std::int64_t first, std::int64_t last, std::int64_t current);

/// Every quarter of an hour, and `current` in its place if it is some other valid time.
Html time_options(std::string_view current);
/// The same after a first choice that sets no time.
Html optional_time_options(const Html& no_time_label, std::string_view current);

/// Each language under its own name; a code that names no language selects none.
Html language_options(std::string_view current);

}  // namespace vendalune
