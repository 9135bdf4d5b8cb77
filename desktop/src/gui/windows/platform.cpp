#include "gui/platform.h"

#include <wx/notifmsg.h>
#include <wx/webview.h>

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
  icon.Bind(wxEVT_TASKBAR_LEFT_UP, [on_click = std::move(on_click)](wxTaskBarIconEvent&) { on_click(); });
  wxNotificationMessage::UseTaskBarIcon(&icon);
}

}  // namespace vendalune
