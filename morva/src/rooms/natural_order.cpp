#include "rooms/natural_order.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

/// Takes a run of digits and gives its rank: by value, however many digits it has, and then "7" before "07".
auto take_number(std::string_view& text) {
  const std::string_view run(text.begin(), std::ranges::find_if_not(text, is_ascii_digit));
  text.remove_prefix(run.size());
  const std::string_view significant = run.substr(std::min(run.find_first_not_of('0'), run.size()));
  return std::tuple(significant.size(), significant, run.size());
}

/// Takes a character and gives its rank. "İ" alone has two characters as its lower case, which put it just after "i".
auto take_letter(std::string_view& text) {
  const char32_t c = take_character(text);
  return std::pair(to_lower(c), c == U'İ');
}

std::strong_ordering compare_ignoring_case(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    const bool number = is_ascii_digit(a.front());
    if (number != is_ascii_digit(b.front())) return number ? std::strong_ordering::less : std::strong_ordering::greater;

    const auto order = number ? take_number(a) <=> take_number(b) : take_letter(a) <=> take_letter(b);
    if (std::is_neq(order)) return order;
  }
  return a.size() <=> b.size();
}

}  // namespace

std::strong_ordering natural_compare(std::string_view a, std::string_view b) {
  const auto order = compare_ignoring_case(a, b);
  return std::is_neq(order) ? order : a <=> b;
}

}  // namespace vendalune
