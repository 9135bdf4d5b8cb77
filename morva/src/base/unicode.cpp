/*
 * Decodes UTF-8 with utf8proc and builds most character functions on decode_first, which turns a
 * broken sequence into one U+FFFD instead of failing. take_character consumes a text through it,
 * code_points repeats that to the end, and to_utf8 is the way back, so that to_valid_utf8 is a
 * round trip. ascii_length lets validation and lowering skip ASCII runs quickly. Lowering works on
 * bytes until it meets a letter that needs its neighbours or grows to two characters, and then
 * starts again on code points.
 */
#include "base/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/text.h"

namespace vendalune {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The defaults describe a broken sequence of one byte. The length is at least 1, which the loops
// over a text need in order to advance.
struct Decoded {
  char32_t character = REPLACEMENT;
  std::size_t length = 1;
  bool valid = false;
};

/// How many bytes at the start are ASCII. A search asks this of every booking, so it takes eight bytes at a time.
std::size_t ascii_length(std::string_view text) {
  std::size_t length = 0;
  for (std::uint64_t word = 0; length + sizeof word <= text.size(); length += sizeof word) {
    // Copying allows any alignment, and the mask tests the top bit of each byte, so byte order
    // does not matter. On a hit the length stays at the start of this word, and the loop below
    // finds the exact byte.
    std::memcpy(&word, text.data() + length, sizeof word);
    if ((word & 0x8080'8080'8080'8080) != 0) break;
  }
  while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) ++length;
  return length;
}

/// The first character of a text that is not empty. A broken sequence counts as one character.
Decoded decode_first(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) return {lead, 1, true};

  utf8proc_int32_t character = 0;
  const auto length =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &character);
  if (length > 0) return {static_cast<char32_t>(character), static_cast<std::size_t>(length), true};

  // The leading one bits of the first byte give the length it announces, which caps how many
  // continuation bytes are swallowed. E2 82 followed by "A" announces three, takes two and leaves
  // the "A" to be read as itself.
  const std::size_t most = std::min<std::size_t>(text.size(), std::countl_one(lead));
  Decoded invalid;
  while (invalid.length < most && (text[invalid.length] & 0xC0) == 0x80) ++invalid.length;
  return invalid;
}

void append_utf8(std::string& text, char32_t c) {
  std::array<utf8proc_uint8_t, 4> bytes{};
  const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes.data());
  text.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length));
}

utf8proc_category_t category_of(char32_t c) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

bool is_cased(char32_t c) {
  const auto category = category_of(c);
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL || category == UTF8PROC_CATEGORY_LT;
}

/// Accents, apostrophes and the like, which do not end a word.
bool is_case_ignorable(char32_t c) {
  switch (category_of(c)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_SK: return true;
    default: return std::u32string_view(U"'.:·‘’").find(c) != std::u32string_view::npos;
  }
}

// Looks past ignorable characters to the first other one and asks whether it is cased. Reverse
// iterators make the same search run backwards.
template <class Iterator>
bool meets_cased_letter(Iterator first, Iterator last) {
  const Iterator letter = std::find_if_not(first, last, is_case_ignorable);
  return letter != last && is_cased(*letter);
}

// True when a cased letter comes before the index and none comes after it, ignorable characters
// aside. The last letter of "ΟΔΟΣ" passes and becomes "ς"; a "Σ" standing alone has nothing before
// it and becomes "σ".
bool ends_word(std::u32string_view text, std::size_t index) {
  const auto before = text.substr(0, index);
  const auto after = text.substr(index + 1);
  return meets_cased_letter(before.rbegin(), before.rend()) && !meets_cased_letter(after.begin(), after.end());
}

/// With the two letters whose lower case is more than another letter.
std::string to_lower_in_context(std::u32string_view text) {
  std::u32string lower;
  for (std::size_t index = 0; index < text.size(); ++index) {
    lower += text[index] == U'Σ' && ends_word(text, index) ? U'ς' : to_lower(text[index]);
    // The simple mapping has already added "i"; the combining dot above completes the pair.
    if (text[index] == U'İ') lower += U'\u0307';
  }
  return to_utf8(lower);
}

}  // namespace

bool is_ascii(std::string_view text) {
  return ascii_length(text) == text.size();
}

bool is_valid_utf8(std::string_view text) {
  // Every text that a scan reads is checked, so the bytes are judged here rather than decoded.
  const auto byte = [&](std::size_t index) {
    // Zero past the end is no continuation byte, so a sequence cut short fails `follows`. The
    // index therefore never passes the end of the text, which substr in the loop below needs.
    return index < text.size() ? static_cast<unsigned char>(text[index]) : 0;
  };
  const auto follows = [&](std::size_t index) { return (byte(index) & 0xC0) == 0x80; };
  for (std::size_t index = ascii_length(text); index < text.size(); index += ascii_length(text.substr(index))) {
    const unsigned char lead = byte(index);
    const unsigned char second = byte(index + 1);
    // Below C2 are stray continuation bytes and the leads C0 and C1, which could only encode ASCII
    // in two bytes. Leads above F4 would lie beyond U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4 || !follows(index + 1)) return false;
    if (lead < 0xE0) {
      index += 2;
    } else if (lead < 0xF0) {
      // Not written longer than it need be, and not half of a UTF-16 pair.
      if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || !follows(index + 2)) return false;
      index += 3;
    } else {
      // F0 with a second byte below 90 would fit in three bytes, and F4 with 90 or more would pass
      // U+10FFFF.
      if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90) || !follows(index + 2) ||
          !follows(index + 3)) {
        return false;
      }
      index += 4;
    }
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  return to_utf8(code_points(text));
}

std::u32string code_points(std::string_view text) {
  std::u32string characters;
  // One character takes at least one byte, so the byte count is enough room.
  characters.reserve(text.size());
  while (!text.empty()) characters += take_character(text);
  return characters;
}

std::string to_utf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t c : characters) append_utf8(text, c);
  return text;
}

char32_t take_character(std::string_view& text) {
  const Decoded first = decode_first(text);
  text.remove_prefix(first.length);
  return first.character;
}

std::size_t character_count(std::string_view text) {
  return code_points(text).size();
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  // Adds whole sequences, so the cut never falls inside a character: one character of "éa" is two
  // bytes.
  for (; count > 0 && end < text.size(); --count) end += decode_first(text.substr(end)).length;
  return text.substr(0, end);
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_alphabetic(char32_t c) {
  const auto category = category_of(c);
  // Relies on the order of utf8proc's categories: from LU to MC lie the letters, then the
  // nonspacing and spacing marks. NL adds letter-like numbers such as Roman numerals.
  return (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_MC) || category == UTF8PROC_CATEGORY_NL;
}

bool has_control_character(std::string_view text) {
  return std::ranges::any_of(code_points(text), is_control);
}

bool has_white_space(std::string_view text) {
  return std::ranges::any_of(code_points(text), is_white_space);
}

std::string_view trim(std::string_view text) {
  // Starting at the end makes a text of nothing but white space come out empty.
  std::size_t begin = text.size();
  std::size_t end = text.size();
  for (std::size_t at = 0; at < text.size();) {
    const Decoded next = decode_first(text.substr(at));
    if (!is_white_space(next.character)) {
      begin = std::min(begin, at);
      // Moves on with each character that is not white space, so inner spaces stay: " a b " ends
      // with begin 1 and end 4.
      end = at + next.length;
    }
    at += next.length;
  }
  return text.substr(begin, end - begin);
}

std::string to_lower(std::string_view text) {
  // A search lowers every name there is. Most characters are ASCII or stay as they are; only the others are replaced.
  const std::string_view whole = text;
  std::string lower = ascii_lower(text);
  for (text.remove_prefix(ascii_length(text)); !text.empty(); text.remove_prefix(ascii_length(text))) {
    const Decoded next = decode_first(text);
    // Begins again with the whole text, because "Σ" depends on the letters before it too.
    if (next.character == U'Σ' || next.character == U'İ') return to_lower_in_context(code_points(whole));
    // A broken sequence decodes to U+FFFD, which maps to itself, so it needs the second test to be
    // replaced.
    if (const char32_t mapped = to_lower(next.character); mapped != next.character || !next.valid) {
      // The unread rest has the same length in both strings, so counting from the end finds the
      // place even after a replacement changed the size. In "Ⱥb" two bytes become three, and the
      // "b" is still one byte from the end.
      lower.replace(lower.size() - text.size(), next.length, to_utf8({&mapped, 1}));
    }
    text.remove_prefix(next.length);
  }
  return lower;
}

char32_t to_lower(char32_t c) {
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

std::string to_upper(std::string_view text) {
  std::u32string characters = code_points(text);
  for (char32_t& c : characters) c = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
  return to_utf8(characters);
}

}  // namespace vendalune
