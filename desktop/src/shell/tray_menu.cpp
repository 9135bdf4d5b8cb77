/*
 * Builds the tray's menu entries and tooltip from the labels and the state passed in, keeping
 * nothing between calls.
 */
#include "shell/tray_menu.h"

#include <fmt/format.h>

#include "shell/app_config.h"

namespace vendalune {
namespace {

std::string update_label(const TrayLabels& labels, const std::string& version) {
  // The pattern is known only at run time, so `fmt::runtime` is needed and a malformed one throws
  // here. Version "0.2.5" gives "Update to 0.2.5" in English.
  return fmt::format(fmt::runtime(labels.update_to), fmt::arg("version", version));
}

}  // namespace

std::vector<TrayItem> tray_menu(const TrayLabels& labels, const TrayState& state) {
  using enum TrayCommand;
  std::vector<TrayItem> items{
      {.command = Open, .label = std::string(labels.open_label)},
      {.command = Connect, .label = std::string(labels.connect_label), .enabled = state.lan_ok},
      {.command = Autostart, .label = std::string(labels.autostart_label), .checked = state.autostart},
      {.command = UpdateCheck, .label = std::string(labels.check_updates_label), .checked = state.update_check},
      {.command = Quit, .label = std::string(labels.quit_label)},
  };
  // An offered update goes above Open, making six entries instead of five.
  if (state.offered_version) {
    items.insert(items.begin(), {.command = Update, .label = update_label(labels, *state.offered_version)});
  }
  return items;
}

std::string tray_tooltip(const TrayLabels& labels, bool lan_ok) {
  return lan_ok ? std::string(PRODUCT_NAME) : fmt::format("{} — {}", PRODUCT_NAME, labels.connect_unavailable);
}

}  // namespace vendalune
