#include "gui/platform.h"

#include <wx/notifmsg.h>
#include <wx/webview.h>

#include <utility>

namespace vendalune {

void on_quit_request(wxApp& app, std::function<void()> quit) {
  // Left to itself, wxWidgets would close the windows at the mere question, though the user may yet cancel.
  app.Bind(wxEVT_QUERY_END_SESSION, [](wxCloseEvent&) {});
  app.Bind(wxEVT_END_SESSION, [quit = std::move(quit)](wxCloseEvent&) { quit(); });
}

wxIconBundle default_window_icon() {
  return wxIconBundle("#32512", /*module=*/nullptr);
}

// WebView2 keeps its cookies and local storage by itself, under %LOCALAPPDATA%. It is asked for by name because the
// default backend would be Internet Explorer's, which cannot run the pages.
wxString prepare_web_view(const Path& /*data_dir*/) {
  return wxWebViewBackendEdge;
}

void connect_tray_icon(wxTaskBarIcon& icon, std::function<void()> on_click) {
  // A double click has two releases, and must not open two tabs in the browser.
  static bool is_second_click = false;
  icon.Bind(wxEVT_TASKBAR_LEFT_DCLICK, [](wxTaskBarIconEvent&) { is_second_click = true; });
  icon.Bind(wxEVT_TASKBAR_LEFT_UP, [on_click = std::move(on_click)](wxTaskBarIconEvent&) {
    if (!std::exchange(is_second_click, false)) on_click();
  });
  wxNotificationMessage::UseTaskBarIcon(&icon);
}

}  // namespace vendalune
