// UTF-8 text as characters. Every function accepts any bytes: an invalid sequence counts as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vendalune {

bool is_valid_utf8(std::string_view text);
/// Replaces each invalid sequence with U+FFFD.
std::string to_valid_utf8(std::string_view text);

std::u32string code_points(std::string_view text);
std::string to_utf8(std::u32string_view characters);

/// Removes the first character from a text that is not empty.
char32_t take_character(std::string_view& text);

std::size_t character_count(std::string_view text);
/// The first `count` characters, or all of a shorter text.
std::string_view first_chars(std::string_view text, std::size_t count);

/// U+0000 to U+001F and U+007F to U+009F.
constexpr bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
/// Unicode's White_Space property.
bool is_white_space(char32_t c);
/// A letter of any script, or a mark that belongs to one.
bool is_alphabetic(char32_t c);

bool has_control_character(std::string_view text);
bool has_white_space(std::string_view text);

/// Without the white space at both ends.
std::string_view trim(std::string_view text);

bool is_ascii(std::string_view text);

/// Unicode's full default mapping: "İ" becomes two characters, and "Σ" at the end of a word "ς".
std::string to_lower(std::string_view text);
/// The simple mapping, one character for one: "İ" becomes "i".
char32_t to_lower(char32_t c);
/// Character by character.
std::string to_upper(std::string_view text);

}  // namespace vendalune
