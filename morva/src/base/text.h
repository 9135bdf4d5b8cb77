// Text as bytes: splitting, ASCII classes and whole numbers. What depends on Unicode is in unicode.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendalune {

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_ascii_lower(char c) {
  return c >= 'a' && c <= 'z';
}
constexpr bool is_ascii_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_alphanumeric(char c) {
  return is_ascii_digit(c) || is_ascii_lower(c) || is_ascii_upper(c);
}
constexpr bool is_printable_ascii(char c) {
  return c >= ' ' && c <= '~';
}
constexpr char ascii_lower(char c) {
  return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

/// One or more ASCII digits and nothing else.
bool is_digits(std::string_view text);

/// The ASCII digits of a text, in their order: what phone numbers are compared by.
std::string digit_text(std::string_view text);
/// The last `count` of them, or all when there are fewer.
std::string last_digits(std::string_view text, std::size_t count);

std::string ascii_lower(std::string_view text);

inline bool contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

/// Every piece between separators, the empty ones included; the empty text is one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The lines without their LF or CR LF. A line end at the very end starts no further line.
std::vector<std::string_view> split_lines(std::string_view text);

struct Cut {
  std::string_view before;
  /// Nothing when the text has no separator, and `before` is all of it.
  std::optional<std::string_view> after;
};

/// Splits at the first separator.
Cut cut(std::string_view text, char separator);

/// An optional sign and digits that fit 64 bits; nothing else, not even white space.
std::optional<std::int64_t> parse_i64(std::string_view text);

/// The same without a sign.
std::optional<std::int64_t> parse_id(std::string_view text);

/// A finite number in the shortest digits that read back as it, never with an exponent: 12.5, 1000, 0.0000001.
std::string plain_decimal(double number);

}  // namespace vendalune
