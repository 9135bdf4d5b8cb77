#pragma once

#include "base/guarded.h"
#include "server/server.h"

namespace vendalune {

/// The web application inside the desktop program. Safe on any thread.
class ServerState {
 public:
  /// For the phones too if it can, else for this PC alone.
  static Result<std::unique_ptr<ServerState>> start(const Path& data_dir);

  ServerState(ServerHandle server, bool lan_ok);

  const std::string& base_url() const { return base_url_; }
  /// Whether phones can connect.
  bool lan_ok() const { return lan_ok_; }
  UpdateExchange& update_exchange() const { return *update_exchange_; }
  const Path& db_path() const { return db_path_; }

  /// Returns once another file has been put in the place of the database while it was served: the server then serves
  /// nothing more, and must be stopped.
  void wait_until_file_replaced() const { file_replaced_->wait(false); }

  /// Returns within five seconds, and at once when the server was stopped before.
  void stop();

 private:
  std::string base_url_;
  bool lan_ok_;
  std::shared_ptr<UpdateExchange> update_exchange_;
  Path db_path_;
  std::shared_ptr<const std::atomic<bool>> file_replaced_;
  Guarded<std::optional<ServerHandle>> server_;
};

}  // namespace vendalune
