// vendalune: the desktop program. It serves the pages, shows them in a window, and lives on in the tray.
#include <fmt/core.h>
#include <wx/log.h>

#include <algorithm>

#include "gui/desktop.h"
#include "gui/platform.h"
#include "gui/wx_text.h"
#include "shell/app_config.h"
#include "shell/app_context.h"
#include "shell/single_instance.h"
#include "shell/stack_thread.h"
#include "updater/installer.h"

namespace {

using namespace vendalune;

constexpr int EXIT_NO_SERVER = 1;
constexpr int EXIT_NO_DESKTOP = 101;
/// What a toolkit's configuration may take to build, which the main thread has on Linux but not on Windows.
constexpr std::size_t CONTEXT_STACK_SIZE = std::size_t{8} << 20;

void setup_app(wxApp& app, ServerState& server, const Path& data_dir, bool start_minimized) {
  static Desktop desktop(server, data_dir);
  watch_second_starts([&app] { app.CallAfter([] { desktop.show_main_window(); }); });
  if (!start_minimized) desktop.show_main_window();
}

}  // namespace

int main(int argc, char** argv) {
  reap_children_of_replaced_program();
  const Path data_dir = resolve_data_dir();
  // Before the server starts, so that a second start never opens the database under the running program.
  const auto claimed = claim_instance(data_dir);
  if (!claimed) {
    log_line("server start failed: " + claimed.error().text);
    return EXIT_NO_SERVER;
  }
  if (!*claimed) return 0;
  const bool start_minimized = std::count(argv, argv + argc, MINIMIZED_SWITCH) > 0;

  std::unique_ptr<ServerState> server;
  wxApp& app = *new wxApp;  // wxWidgets owns it.
  on_quit_request(app, [&server] { quit_app(*server); });

  auto started = ServerState::start(data_dir);
  if (!started) {
    log_line("server start failed: " + started.error().text);
    return EXIT_NO_SERVER;
  }
  server = std::move(*started);

  // wxWidgets would show each failure of a call to the system in a dialog, to users who can do nothing about it.
  wxLog::EnableLogging(false);
  wxDisableAsserts();
  if (!wxEntryStart(argc, argv)) {
    log_line(fmt::format("failed to build the {} app: no display", PRODUCT_NAME));
    quit_app(*server, EXIT_NO_DESKTOP);
  }
  std::optional<AppContext> context;
  if (const auto built = run_with_stack(CONTEXT_STACK_SIZE, [&context] { context = generate_app_context(); }); !built) {
    log_line(built.error().text);
    quit_app(*server, EXIT_NO_DESKTOP);
  }
  app.SetAppName(wx_text(context->package.package_name));
  app.SetAppDisplayName(wx_text(context->package.name));
  app.SetExitOnFrameDelete(false);
  app.CallAfter([&] { setup_app(app, *server, data_dir, start_minimized); });
  app.OnRun();
  quit_app(*server);
}
