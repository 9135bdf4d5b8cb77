/*
 * Expands what an owner typed into a checked list of room names. read_pieces splits the input,
 * as_range decides whether a piece is a range or a single name, and NameList collects the results.
 * Single names and those made from ranges pass through push_unique_name, which holds the limits on
 * length, number and duplicates. The first bad piece refuses the whole entry.
 */
#include "rooms/names.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "base/text.h"
#include "base/unicode.h"
#include "db/unique_names.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_NAMES = 200;
/// Any number of this many digits fits 64 bits.
constexpr std::size_t MAX_RANGE_DIGITS = 18;

Failure invalid_names() {
  return invalid_field("names");
}

/// Letters, if any, and then digits: "A01".
struct NumberedName {
  std::string_view letters;
  std::string_view digits;
};

std::optional<NumberedName> split_name_number(std::string_view name) {
  // The letters end at the first digit and the rest must be digits throughout: "A01" gives "A" and
  // "01", while "A1B" leaves "1B" and is no numbered name.
  const std::string_view letters(name.begin(), std::ranges::find_if(name, is_ascii_digit));
  const std::string_view digits = name.substr(letters.size());
  if (!is_digits(digits) || !std::ranges::all_of(code_points(letters), is_alphabetic)) return std::nullopt;
  return NumberedName{letters, digits};
}

struct Range {
  NumberedName first;
  NumberedName last;
};

/// "A1-A3" is a range; "Suite-A" and "A1-B3" are names.
std::optional<Range> as_range(std::string_view piece) {
  const auto [before, after] = cut(piece, contains(piece, "-") ? '-' : '~');
  const auto first = split_name_number(trim(before));
  const auto last = split_name_number(trim(after.value_or("")));
  if (!first || !last || first->letters != last->letters) return std::nullopt;
  return Range{*first, *last};
}

class NameList {
 public:
  Result<void> push_unique_name(std::string name) {
    if (character_count(name) > MAX_ROOM_NAME_LENGTH || names_.size() == MAX_NAMES) return invalid_names();
    // Names are compared in lower case, so "a1" after "A1" is a duplicate, but the list keeps the
    // spelling that was typed.
    if (!lower_names_.insert(to_lower(name)).second) return duplicate_name(name);
    names_.push_back(std::move(name));
    return {};
  }

  /// Judges the range's size before it makes a single name.
  Result<void> push_range(const Range& range) {
    const auto& [letters, digits] = range.first;
    if (std::max(digits.size(), range.last.digits.size()) > MAX_RANGE_DIGITS) return invalid_names();
    const std::int64_t first = parse_id(digits).value_or(0);
    const std::int64_t last = parse_id(range.last.digits).value_or(0);
    // With 198 names held, "101-105" asks for 5 where 2 are left and is refused. The subtraction
    // cannot wrap, because push_unique_name never lets the list grow past MAX_NAMES.
    if (last < first || std::cmp_greater(last - first + 1, MAX_NAMES - names_.size())) return invalid_names();

    // A leading zero in the first number sets the width for the whole range: "08-11" gives 08, 09,
    // 10, 11, while "8-11" gives 8, 9, 10, 11.
    const std::size_t width = digits.starts_with('0') ? digits.size() : 1;
    for (std::int64_t number = first; number <= last; ++number) {
      TRY(push_unique_name(fmt::format("{}{:0{}}", letters, number, width)));
    }
    return {};
  }

  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::unordered_set<std::string> lower_names_;
};

Result<std::vector<std::string>> read_pieces(const Json& value) {
  std::vector<std::string> pieces;
  if (const auto text = as_text(value)) {
    pieces.emplace_back();
    for (const char c : *text) {
      // A line break of "\r\n" leaves an empty piece between its two characters, which
      // parse_name_list skips.
      if (c == ',' || c == ';' || c == '\r' || c == '\n') {
        pieces.emplace_back();
      } else {
        pieces.back() += c;
      }
    }
  } else if (const JsonArray* elements = value.if_array()) {
    // Elements are not split at commas, but each may still be a range. One that is not text
    // refuses the entry.
    for (const Json& element : *elements) {
      TRY_ASSIGN(pieces.emplace_back(), or_else(as_text(element), invalid_names()));
    }
  }
  return pieces;
}

}  // namespace

Result<std::vector<std::string>> parse_name_list(const Json& value) {
  TRY_ASSIGN(const auto pieces, read_pieces(value));
  NameList list;
  for (const std::string& piece : pieces) {
    // This comes before the trim, so that a control character at the edge of a piece is refused
    // and not silently dropped.
    if (has_control_character(piece)) return invalid_names();
    const std::string_view name = trim(piece);
    if (name.empty()) continue;
    const auto range = as_range(name);
    TRY(range ? list.push_range(*range) : list.push_unique_name(std::string(name)));
  }
  // Also catches a value that is neither text nor an array, for which read_pieces gives no pieces.
  if (list.names().empty()) return invalid_names();
  return list.names();
}

}  // namespace vendalune
