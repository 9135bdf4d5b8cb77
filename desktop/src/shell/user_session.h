// The user's session on this PC. Each operating system has its own version of these functions.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace vendalune {

/// Decides how the tray's texts name the system and its notification area.
enum class DesktopKind { Windows, Other };
DesktopKind desktop_kind();

/// Tags such as "ko-KR", the most preferred first; none when the system does not say.
std::vector<std::string> preferred_ui_languages();

/// Whether the program starts at login. Asks the system every time, because the user can switch it there too; false
/// when that cannot be told.
bool autostart_enabled();
/// Has this executable started at login with MINIMIZED_SWITCH, or no longer.
Result<void> set_autostart(bool enabled);

}  // namespace vendalune
