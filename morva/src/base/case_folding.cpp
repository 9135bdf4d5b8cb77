/*
 * Looks for a lower-cased text in many others while lowering few of them. The constructor settles
 * once whether the text is ASCII and, if not, which characters can lower to its first one outside
 * ASCII. `is_in` uses this to decide by plain comparison where it can, and calls `to_lower` for
 * what remains. The lists of such characters are shared by the whole process and filled on demand
 * under a mutex.
 */
#include "base/case_folding.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

constexpr char32_t LAST_CHARACTER = 0x10FFFF;
constexpr std::string_view KELVIN_SIGN = "\u212A";
constexpr std::string_view CAPITAL_I_WITH_DOT = "\u0130";

// `lower_ascii` must not be empty, as its first character is read unchecked; `is_in` answers for
// the empty text before it calls this.
bool contains_in_any_case(std::string_view text, std::string_view lower_ascii) {
  if (lower_ascii.size() > text.size()) return false;
  const char first = lower_ascii.front();
  const std::string_view rest = lower_ascii.substr(1);
  // The size test above keeps this unsigned subtraction from wrapping round.
  const std::size_t last_start = text.size() - lower_ascii.size();
  for (std::size_t start = 0; start <= last_start; ++start) {
    if (ascii_lower(text[start]) != first) continue;
    const std::string_view candidate = text.substr(start + 1, rest.size());
    if (std::ranges::equal(candidate, rest, {}, [](char c) { return ascii_lower(c); })) return true;
  }
  return false;
}

/// The characters, in UTF-8, that lower to texts holding `c`, which is not ASCII; `c` among them.
const std::vector<std::string>& sources_of(char32_t c) {
  static std::mutex mutex;
  static std::map<char32_t, std::vector<std::string>> known;
  const std::scoped_lock lock(mutex);
  auto [found, added] = known.try_emplace(c);
  if (added) {
    // The scan covers nearly all of Unicode under the lock, but runs once for each distinct `c`.
    for (char32_t source = 0x80; source <= LAST_CHARACTER; ++source) {
      if (source == c || to_lower(source) == c) found->second.push_back(to_utf8({&source, 1}));
    }
    // The scan lowers one character at a time, so it cannot find "İ", which lowers to two, or "Σ",
    // which becomes "ς" only by its place in a word.
    if (c == U'\u0307') found->second.emplace_back(CAPITAL_I_WITH_DOT);
    if (c == U'ς') found->second.emplace_back("Σ");
  }
  // The reference outlives the lock: a map's entries never move, and a filled list is not changed
  // again.
  return found->second;
}

}  // namespace

LoweredText::LoweredText(std::string lower) : lower_(std::move(lower)), ascii_(is_ascii(lower_)) {
  if (ascii_) return;
  const std::u32string characters = code_points(lower_);
  // The text is not ASCII here, so the search finds a character and its result needs no test
  // against the end.
  sources_ = &sources_of(*std::ranges::find_if(characters, [](char32_t c) { return c >= 0x80; }));
}

bool LoweredText::is_in(std::string_view text) const {
  if (lower_.empty()) return true;
  if (ascii_) {
    if (is_ascii(text) || (!contains(text, KELVIN_SIGN) && !contains(text, CAPITAL_I_WITH_DOT))) {
      return contains_in_any_case(text, lower_);
    }
  } else {
    if (is_ascii(text)) return false;
    // Finding a source is necessary but not enough, as the rest of the text must match too. So a
    // hit goes on to the full comparison below.
    if (std::ranges::none_of(*sources_, [&](const std::string& source) { return contains(text, source); })) {
      return false;
    }
  }
  return contains(to_lower(text), lower_);
}

std::vector<std::string> case_forms_of_beginning(std::string_view lower, std::size_t most) {
  std::vector<std::string> forms;
  for (std::size_t index = 0; index < lower.size() && static_cast<unsigned char>(lower[index]) < 0x80; ++index) {
    const char c = lower[index];
    // Followed by the combining dot, it may have been "İ".
    if (c == 'i' && index + 1 < lower.size() && static_cast<unsigned char>(lower[index + 1]) >= 0x80) break;
    std::vector<std::string> ways{std::string(1, c)};
    if (is_ascii_lower(c)) ways.emplace_back(1, static_cast<char>(c - 'a' + 'A'));
    if (c == 'k') ways.emplace_back(KELVIN_SIGN);
    // Stops before the list outgrows `most`. With `most` 8, "kar" gives 3 ways for "k", then 6 for
    // "ka"; "r" would make 12, so the forms cover "ka".
    if (std::max<std::size_t>(forms.size(), 1) * ways.size() > most) break;

    std::vector<std::string> longer;
    // Before the first character the list is empty, and one empty beginning stands in for it to be
    // extended.
    for (const std::string& form : forms.empty() ? std::vector<std::string>{""} : forms) {
      for (const std::string& way : ways) longer.push_back(form + way);
    }
    forms = std::move(longer);
  }
  std::ranges::sort(forms);
  return forms;
}

}  // namespace vendalune
