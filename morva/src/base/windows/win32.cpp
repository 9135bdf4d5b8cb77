/*
 * Converts text between UTF-8 and UTF-16, and words a Windows error code as a Failure. The message
 * of Windows comes in UTF-16 and passes through to_utf8 itself.
 */
#include "base/windows/win32.h"

#include <fmt/format.h>

#include <array>

#include "base/unicode.h"

namespace vendalune {

std::wstring to_utf16(std::string_view text) {
  // No character takes more UTF-16 units than UTF-8 bytes.
  const int size = static_cast<int>(text.size());
  std::wstring wide(text.size(), L'\0');
  // With no flags set, malformed UTF-8 becomes replacement characters instead of an error, unlike
  // in to_utf8.
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size));
  return wide;
}

std::optional<std::string> to_utf8(std::wstring_view text) {
  // A lone unit takes at most 3 bytes, and a surrogate pair takes 4 for its two units, so the
  // buffer is large enough.
  constexpr int most_bytes_per_unit = 3;
  std::string narrow(text.size() * most_bytes_per_unit, '\0');
  narrow.resize(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                    narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr));
  // Zero bytes mean a failure only if there was text to convert.
  if (narrow.empty() && !text.empty()) return std::nullopt;
  return narrow;
}

Failure windows_failure(DWORD code, HMODULE library) {
  std::array<wchar_t, 512> words{};
  const DWORD sources = FORMAT_MESSAGE_FROM_SYSTEM | (library ? FORMAT_MESSAGE_FROM_HMODULE : 0);
  // No arguments are passed, so placeholders such as %1 must be left as they stand.
  FormatMessageW(sources | FORMAT_MESSAGE_IGNORE_INSERTS, library, code, 0, words.data(), words.size(), nullptr);
  const std::string text = to_utf8(words.data()).value_or("");
  return fail(fmt::format("{} (error {})", text.empty() ? "Windows reported a failure." : trim(text), code));
}

}  // namespace vendalune
