#pragma once

#include <wx/frame.h>
#include <wx/webview.h>

#include "base/files.h"

namespace vendalune {

/// The one window, which shows the pages. It is made when first shown, and closing only hides it. Its pages get no
/// bridge into the program: they reach it over HTTP, as a phone does. Main thread only.
class MainWindow {
 public:
  MainWindow(std::string base_url, Path data_dir);

  /// Brings the window forward, on whatever page it had.
  void show();
  /// The same, and goes to a page: "connect", or "" for the home page.
  void show_page(std::string_view path);

 private:
  void make(const wxString& url);
  void fit_to_monitor();
  /// Where the window manager draws the frame, its size is known only once the window is shown, and may change. The
  /// minimum is set again then, and the first time the window is centred again, before the user can have moved it.
  void follow_frame();
  /// Whether the window is to go to the address itself; hands it to the system where that is the place for it.
  bool follow_link(const wxString& url) const;
  void hide_to_tray();

  std::string base_url_;
  Path data_dir_;
  std::optional<wxString> backend_;
  // wxWidgets owns its windows.
  wxFrame* frame_ = nullptr;
  wxWebView* view_ = nullptr;
  wxSize frame_size_;
  bool framed_ = false;
};

}  // namespace vendalune
