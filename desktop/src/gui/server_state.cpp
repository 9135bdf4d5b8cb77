/*
 * Starts the server and makes sure it is shut down once, whichever thread asks first. The
 * constructor copies what the getters need before the handle moves into server_, so they still
 * work after stop has taken it.
 */
#include "gui/server_state.h"

#include "gui/desktop.h"

namespace vendalune {

Result<std::unique_ptr<ServerState>> ServerState::start(const Path& data_dir) {
  if (auto server = start_server(data_dir, {"0.0.0.0", DEFAULT_PORT})) {
    return std::make_unique<ServerState>(std::move(*server), true);
  }
  // Any failure above leads here. Port 0 lets the system pick a free one.
  TRY_ASSIGN(ServerHandle server, start_server(data_dir, {"127.0.0.1", 0}));
  return std::make_unique<ServerState>(std::move(server), false);
}

ServerState::ServerState(ServerHandle server, bool lan_ok)
    : base_url_(server.base_url),
      lan_ok_(lan_ok),
      update_exchange_(server.state->update_exchange),
      db_path_(server.state->db_path),
      serving_end_(server.state->serving_end) {
  server_.store(std::move(server));
}

void ServerState::stop() {
  const std::lock_guard lock(stop_mutex_);
  // Set before the shutdown, so that a waiter it wakes reads true.
  stopping_ = true;
  std::optional<ServerHandle> taken;
  server_.update([&](std::optional<ServerHandle>& held) { taken.swap(held); });
  if (!taken) return;
  const bool was_over = serving_end_->is_over();
  shutdown_server(std::move(*taken));
  // What only the stop's last look found.
  if (!was_over && serving_end_->is_over()) log_line("server stopped: " + serving_end_->line());
}

}  // namespace vendalune
