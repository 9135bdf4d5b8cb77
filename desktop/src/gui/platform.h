// Where wxWidgets leaves the systems different. Each has its own version of these functions; main thread only.
#pragma once

#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/taskbar.h>

#include <functional>

#include "base/files.h"

namespace vendalune {

/// Has `quit` called on the main thread when the system asks the program to end. Called before the server and
/// wxWidgets start, so that no such request is missed.
void on_quit_request(wxApp& app, std::function<void()> quit);

/// The icon of the window and the tray, in the sizes at hand. Empty when it cannot be loaded.
wxIconBundle default_window_icon();

/// Makes the web engine keep its cookies and local storage across restarts, and names its wxWebView backend. Called
/// once, before the view is made. Where that backend is not available, the pages open in the user's browser.
wxString prepare_web_view(const Path& data_dir);

/// Has `on_click` called for a left click on the icon, and lets notifications appear at it.
void connect_tray_icon(wxTaskBarIcon& icon, std::function<void()> on_click);

}  // namespace vendalune
