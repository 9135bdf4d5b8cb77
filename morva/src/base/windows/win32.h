// What every caller of the Windows API needs: its UTF-16 text, its errors and its handles.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vendalune {

std::wstring to_utf16(std::string_view text);

/// Nothing when the text holds half a surrogate pair.
std::optional<std::string> to_utf8(std::wstring_view text);

/// A fault in the words of Windows, with the number, which means the same in every language. `library` is for one
/// that has error codes of its own.
Failure windows_failure(DWORD code = GetLastError(), HMODULE library = nullptr);

template <auto close>
struct CloseWith {
  void operator()(auto* handle) const { close(handle); }
};

/// Owns a handle of the given type, which `close` releases: `Owned<HKEY, RegCloseKey>`.
template <class Handle, auto close>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, CloseWith<close>>;

using OwnedHandle = Owned<HANDLE, CloseHandle>;

}  // namespace vendalune
