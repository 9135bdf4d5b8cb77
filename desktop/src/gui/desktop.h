#pragma once

#include "gui/main_window.h"
#include "gui/server_state.h"
#include "gui/tray_icon.h"
#include "updater/updater.h"

namespace vendalune {

/// The running program around its server: window, tray and updater, and what the tray's commands do to them. Made on
/// the main thread once the event loop runs, and never destroyed.
class Desktop {
 public:
  Desktop(ServerState& server, const Path& data_dir);

  void show_main_window() { window_.show(); }

 private:
  TrayState tray_state() const;
  void on_tray_menu_event(TrayCommand command);
  /// Called on a thread of the updater.
  void stop_for_update();
  /// Starts the program again once the served file can be served no more: on the file that was put in its place, as
  /// the owner who put it there expects to see it, or on the lock page that says why nothing can be served. The
  /// window shows it at once.
  void restart_when_file_replaced();

  ServerState& server_;
  MainWindow window_;
  Updater updater_;
  TrayIcon tray_;
};

/// Stops the server and ends the process. A request that outlasted the stop, or a download, may still be using static
/// objects, so they are not destroyed.
[[noreturn]] void quit_app(ServerState& server, int exit_code = 0);

/// Writes to standard error in one piece, so that two threads' lines do not mix.
void log_line(const std::string& line);

}  // namespace vendalune
