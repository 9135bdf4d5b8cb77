/*
 * Cuts text into views and converts between digits and numbers, byte by byte and without regard to
 * locale. Both splitting functions are loops around cut, whose optional `after` tells them whether
 * a separator was found. Their pieces point into the caller's text, which must outlive them.
 */
#include "base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace vendalune {

bool is_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, is_ascii_digit);
}

std::string digit_text(std::string_view text) {
  std::string digits;
  std::ranges::copy_if(text, std::back_inserter(digits), is_ascii_digit);
  return digits;
}

std::string last_digits(std::string_view text, std::size_t count) {
  const std::string digits = digit_text(text);
  return digits.substr(digits.size() - std::min(count, digits.size()));
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ascii_lower(c);
  return lower;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // "a," gives "a" and then an empty piece, because cut returns an empty `after` there; the loop
  // ends when `after` is absent.
  for (std::optional rest = text; rest;) {
    const auto [piece, after] = cut(*rest, separator);
    pieces.push_back(piece);
    rest = after;
  }
  return pieces;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto [line, rest] = cut(text, '\n');
    // A CR counts as part of the line end when an LF followed it, so a last line "b\r" without LF
    // keeps its CR.
    if (rest && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text = rest.value_or("");
  }
  return lines;
}

Cut cut(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, at), text.substr(at + 1)};
}

std::optional<std::int64_t> parse_i64(std::string_view text) {
  const bool has_sign = text.starts_with('+') || text.starts_with('-');
  // Checking what follows the sign refuses "+-5", "-" and the empty text.
  if (!is_digits(text.substr(has_sign ? 1 : 0))) return std::nullopt;
  // std::from_chars accepts a minus but no plus.
  if (text.starts_with('+')) text.remove_prefix(1);

  std::int64_t number = 0;
  // Digits alone can still be too large: 9223372036854775808 is one beyond the range and gives
  // nothing.
  if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc{}) return std::nullopt;
  return number;
}

std::optional<std::int64_t> parse_id(std::string_view text) {
  return is_digits(text) ? parse_i64(text) : std::nullopt;
}

std::string plain_decimal(double number) {
  // Room for the 309 digits of the largest double, or the 324 places of the smallest, with a sign and a point.
  std::array<char, 330> digits{};
  const auto written = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed);
  return {digits.begin(), written.ptr};
}

}  // namespace vendalune
