/*
 * Passes tray clicks and menu choices to one callback, and reads the state afresh for each menu,
 * so ticks and labels are current whenever it opens.
 */
#include "gui/tray_icon.h"

#include <wx/bmpbndl.h>
#include <wx/menu.h>

#include "gui/platform.h"
#include "gui/wx_text.h"

namespace vendalune {
namespace {

// Commands are offset past wxWidgets' own ids: value 2 becomes wxID_HIGHEST + 3, and the menu
// handler subtracts the offset to get 2 back.
constexpr int FIRST_COMMAND_ID = wxID_HIGHEST + 1;

}  // namespace

TrayIcon::TrayIcon(std::function<TrayState()> read_state, std::function<void(TrayCommand)> on_command)
    : read_state_(std::move(read_state)), on_command_(std::move(on_command)) {
  Bind(wxEVT_MENU,
       [this](wxCommandEvent& event) { on_command_(static_cast<TrayCommand>(event.GetId() - FIRST_COMMAND_ID)); });
  connect_tray_icon(*this, [this] { on_command_(TrayCommand::Open); });
}

Result<void> TrayIcon::show() {
  const wxString tooltip = wx_text(tray_tooltip(tray_labels(), read_state_().lan_ok));
  if (!SetIcon(wxBitmapBundle::FromIconBundle(default_window_icon()), tooltip)) return fail("the system refused it");
  if (!IsAvailable()) return fail("this desktop has no notification area");
  return {};
}

wxMenu* TrayIcon::CreatePopupMenu() {
  auto menu = std::make_unique<wxMenu>();
  for (const TrayItem& item : tray_menu(tray_labels(), read_state_())) {
    const int id = FIRST_COMMAND_ID + static_cast<int>(item.command);
    // An empty checked gives a plain item; one holding false still gives a check item, unticked.
    wxMenuItem* added = menu->Append(id, wx_text(item.label), wxString(), item.checked ? wxITEM_CHECK : wxITEM_NORMAL);
    added->Enable(item.enabled);
    if (item.checked) added->Check(*item.checked);
  }
  // wxWidgets deletes the menu after use, so ownership is given up here.
  return menu.release();
}

}  // namespace vendalune
