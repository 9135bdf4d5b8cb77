// What the tray shows. The menu is made afresh from the real state whenever it opens, so it cannot fall behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/tray_labels.h"

namespace vendalune {

enum class TrayCommand { Update, Open, Connect, Autostart, UpdateCheck, Quit };

struct TrayState {
  /// False when the server had to fall back to the loopback address.
  bool lan_ok = false;
  bool autostart = false;
  bool update_check = false;
  std::optional<std::string> offered_version;
};

struct TrayItem {
  TrayCommand command;
  std::string label;
  bool enabled = true;
  /// Nothing for an item without a check mark.
  std::optional<bool> checked;
};

std::vector<TrayItem> tray_menu(const TrayLabels& labels, const TrayState& state);

std::string tray_tooltip(const TrayLabels& labels, bool lan_ok);

}  // namespace vendalune
