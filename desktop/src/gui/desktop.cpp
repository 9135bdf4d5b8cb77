#include "gui/desktop.h"

#include <wx/app.h>

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "routes/served_file.h"
#include "shell/app_config.h"
#include "shell/single_instance.h"
#include "updater/installer.h"

namespace vendalune {

Desktop::Desktop(ServerState& server, const Path& data_dir)
    : server_(server),
      window_(server.base_url(), data_dir),
      updater_({.data_dir = data_dir, .public_key = std::string(UPDATE_PUBLIC_KEY)}, server.update_exchange(),
               {.fetch = https_get,
                .stop_server = [this] { stop_for_update(); },
                .install = install_download,
                .restart = restart_program,
                .log = log_line}),
      tray_([this] { return tray_state(); }, [this](TrayCommand command) { on_tray_menu_event(command); }) {
  // Only on the first run: what the user switches off stays off.
  autostart_initialized_marker(data_dir).once([] { std::ignore = set_autostart(true); });
  if (const auto shown = tray_.show(); !shown) log_line("tray icon not available: " + shown.error().text);
  std::thread([this] { restart_when_file_replaced(); }).detach();
}

TrayState Desktop::tray_state() const {
  const auto offer = server_.update_exchange().read_update_offer();
  return {.lan_ok = server_.lan_ok(),
          .autostart = autostart_enabled(),
          .update_check = updater_.update_check_enabled(),
          .offered_version = offer ? std::optional(offer->version) : std::nullopt};
}

void Desktop::on_tray_menu_event(TrayCommand command) {
  switch (command) {
    case TrayCommand::Update: window_.show_page(""); break;
    case TrayCommand::Open: window_.show(); break;
    case TrayCommand::Connect: window_.show_page("connect"); break;
    case TrayCommand::Autostart: std::ignore = set_autostart(!autostart_enabled()); break;
    case TrayCommand::UpdateCheck: updater_.switch_update_check(); break;
    case TrayCommand::Quit:
      // The icon goes last, since this process holds the folder until it ends.
      announce_quitting();
      server_.stop();
      tray_.RemoveIcon();
      quit_app(server_);
  }
}

// Runs on the install thread. Later starts are still taken rather than told to wait: the program that follows this one
// shows its window for them, and a start that waited would hold the program's file, which the Windows installer has
// to replace.
void Desktop::stop_for_update() {
  // The process is about to end, and Windows would go on showing its icon beside that of the new one.
  auto removed = std::make_shared<std::promise<void>>();
  std::future<void> icon_gone = removed->get_future();
  wxTheApp->CallAfter([this, removed] {
    tray_.RemoveIcon();
    removed->set_value();
  });
  server_.stop();
  // A window thread that is busy elsewhere does not hold the update up for long.
  icon_gone.wait_for(std::chrono::seconds(2));
}

// Runs on a thread of its own.
void Desktop::restart_when_file_replaced() {
  if (!server_.wait_until_serving_ends()) return;
  log_line("server stopped: " + server_.stop_line());
  // Stopping writes the journal back into the file that it belongs to.
  stop_for_update();
  restart_program();
}

void quit_app(ServerState& server, int exit_code) {
  announce_quitting();
  server.stop();
  std::_Exit(exit_code);
}

void log_line(const std::string& line) {
  std::cerr << line + '\n';
}

}  // namespace vendalune
