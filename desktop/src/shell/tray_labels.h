// The few texts outside the pages. They follow the language of the system, not the one chosen in the pages.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/user_session.h"

namespace vendalune {

struct TrayLabels {
  std::string_view open_label;
  std::string_view connect_label;
  std::string_view quit_label;
  std::string_view connect_unavailable;
  /// Holds "{version}".
  std::string_view update_to;
  std::string_view check_updates_label;
  std::string_view autostart_label;
  /// Tells where the program went when its window was closed.
  std::string_view tray_hint;
};

/// Only the first language counts: where we do not have it, the labels are English.
TrayLabels tray_labels(std::span<const std::string> preferred_languages, DesktopKind desktop);

/// For this user on this system, as things are now.
inline TrayLabels tray_labels() {
  return tray_labels(preferred_ui_languages(), desktop_kind());
}

}  // namespace vendalune
