#pragma once

#include <atomic>
#include <mutex>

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

  /// Returns once the path of the database no longer leads to the served file, or that file can no longer be served:
  /// the server then serves nothing more, and must be stopped. False when it ended in `stop`, whose caller ends the
  /// program.
  bool wait_until_serving_ends() const {
    serving_end_->wait();
    return !stopping_;
  }
  /// Why it ended.
  std::string stop_line() const { return serving_end_->line(); }

  /// Returns within five seconds, or ten when the journal is written back, and at once when the server was stopped
  /// before. Every end of the program passes here.
  void stop();

 private:
  std::string base_url_;
  bool lan_ok_;
  std::shared_ptr<UpdateExchange> update_exchange_;
  Path db_path_;
  std::shared_ptr<const ServingEnd> serving_end_;
  std::atomic<bool> stopping_ = false;
  /// Held through a stop, so that a second one, such as Quit while a replaced file is let go, waits for the first.
  std::mutex stop_mutex_;
  Guarded<std::optional<ServerHandle>> server_;
};

}  // namespace vendalune
