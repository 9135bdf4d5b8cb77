/*
 * Creates the frame and its web view on first use, then keeps both for the life of the program,
 * since closing merely hides the frame. Showing a page goes through make while there is no frame,
 * and otherwise reloads the existing view. Links from the view pass through follow_link, which
 * decides between this window and the system's browser.
 */
#include "gui/main_window.h"

#include <wx/display.h>
#include <wx/notifmsg.h>
#include <wx/utils.h>

#include "gui/platform.h"
#include "gui/wx_text.h"
#include "shell/app_config.h"
#include "shell/markers.h"
#include "shell/tray_labels.h"
#include "shell/window_rules.h"

namespace vendalune {
namespace {

// Converts from device-independent units: where wxWidgets scales by 1.5, 800 by 600 becomes 1200
// by 900.
wxSize size_in(const wxWindow& window, WindowSize size) {
  return window.FromDIP(wxSize(wxRound(size.width), wxRound(size.height)));
}

}  // namespace

MainWindow::MainWindow(std::string base_url, Path data_dir)
    : base_url_(std::move(base_url)), data_dir_(std::move(data_dir)) {}

void MainWindow::show() {
  if (!frame_) return make(wx_text(base_url_));
  if (frame_->IsIconized()) frame_->Iconize(false);
  frame_->Show();
  frame_->Raise();
  view_->SetFocus();
}

void MainWindow::show_page(std::string_view path) {
  const wxString url = wx_text(base_url_) + wx_text(path);
  if (!frame_) return make(url);
  show();
  view_->LoadURL(url);
}

void MainWindow::make(const wxString& url) {
  // Kept because make runs again at each showing while the backend is unavailable, and the
  // preparation is to happen once.
  if (!backend_) backend_ = prepare_web_view(data_dir_);
  if (!wxWebView::IsBackendAvailable(*backend_)) {
    // frame_ stays null here, so the next showing opens the browser again.
    wxLaunchDefaultBrowser(url);
    return;
  }

  frame_ = new wxFrame(nullptr, wxID_ANY, wx_text(PRODUCT_NAME));
  frame_->SetIcons(default_window_icon());
  // The event is not skipped, so the default handler does not destroy the frame and both pointers
  // stay valid.
  frame_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { hide_to_tray(); });

  view_ = wxWebView::New(frame_, wxID_ANY, url, wxDefaultPosition, wxDefaultSize, *backend_);
  view_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
    if (!follow_link(event.GetURL())) event.Veto();
  });
  view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& event) {
    if (follow_link(event.GetURL())) view_->LoadURL(event.GetURL());
  });

  fit_to_monitor();
  // Bound after the first fitting, so that frame_size_ already holds a measure to compare with.
  frame_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // Lets wxFrame's own handler stretch the view over the client area.
    event.Skip();
    follow_frame();
  });
  frame_->Show();
  view_->SetFocus();
}

void MainWindow::fit_to_monitor() {
  const wxSize monitor = frame_->ToDIP(wxDisplay(frame_).GetGeometry().GetSize());
  const WindowSize size = fit_window({static_cast<double>(monitor.x), static_cast<double>(monitor.y)});
  frame_->SetMinClientSize(size_in(*frame_, MINIMUM_WINDOW_SIZE));
  frame_->SetClientSize(size_in(*frame_, size));
  frame_->CentreOnScreen();
  frame_size_ = frame_->GetSize() - frame_->GetClientSize();
}

void MainWindow::follow_frame() {
  const wxSize frame_size = frame_->GetSize() - frame_->GetClientSize();
  // A plain resize changes the outer and client sizes alike, so their difference stays the same
  // and nothing is done.
  if (frame_size == frame_size_) return;
  frame_size_ = frame_size;
  // The limit is kept as one on the whole window, which the frame's size is part of.
  frame_->SetMinClientSize(size_in(*frame_, MINIMUM_WINDOW_SIZE));
  if (!framed_) frame_->CentreOnScreen();
  framed_ = true;
}

bool MainWindow::follow_link(const wxString& url) const {
  const LinkTarget target = link_target(url.utf8_string(), base_url_);
  if (target == LinkTarget::System) wxLaunchDefaultBrowser(url);
  return target == LinkTarget::Window;
}

void MainWindow::hide_to_tray() {
  frame_->Hide();
  tray_hint_shown_marker(data_dir_).once(
      [] { wxNotificationMessage(wx_text(PRODUCT_NAME), wx_text(tray_labels().tray_hint)).Show(); });
}

}  // namespace vendalune
