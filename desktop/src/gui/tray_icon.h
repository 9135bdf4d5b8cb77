#pragma once

#include <wx/taskbar.h>

#include <functional>

#include "shell/tray_menu.h"

namespace vendalune {

/// The icon in the notification area, with its menu. A left click is the command Open. Main thread only.
class TrayIcon final : public wxTaskBarIcon {
 public:
  TrayIcon(std::function<TrayState()> read_state, std::function<void(TrayCommand)> on_command);

  /// Fails on a desktop without a notification area. Should one appear later, as at login, the icon appears in it.
  Result<void> show();

 private:
  wxMenu* CreatePopupMenu() override;

  std::function<TrayState()> read_state_;
  std::function<void(TrayCommand)> on_command_;
};

}  // namespace vendalune
