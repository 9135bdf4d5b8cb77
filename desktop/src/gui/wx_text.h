// Our texts are UTF-8; left to itself, wxWidgets would convert them by the locale.
#pragma once

#include <wx/string.h>

#include <string_view>

namespace vendalune {

inline wxString wx_text(std::string_view text) {
  return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace vendalune
