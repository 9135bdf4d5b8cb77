// Keeps the program up to date. One thread looks for a newer release and leaves its offer in the exchange; another
// waits for the owner to ask for it, and installs it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "shell/markers.h"
#include "updater/https.h"
#include "updater/manifest.h"

namespace vendalune {

/// What the updater does to the world. These are called on its threads.
struct UpdaterHost {
  std::function<Result<std::string>(const std::string& url, FetchLimits)> fetch;
  std::function<void()> stop_server;
  std::function<Result<void>(std::string_view download)> install;
  std::function<void()> restart;
  /// Takes a whole line, without its end.
  std::function<void(const std::string&)> log;
};

struct UpdaterSettings {
  Path data_dir;
  std::string public_key;
  std::chrono::milliseconds check_interval = std::chrono::hours(6);
};

/// Its threads start with it, and the first check is made at once. Safe on any thread.
class Updater {
 public:
  Updater(UpdaterSettings settings, UpdateExchange& exchange, UpdaterHost host);

  bool update_check_enabled() const;
  /// Switching off withdraws the offer; switching on checks at once.
  void switch_update_check();

 private:
  void update_loop(const std::stop_token& stop);
  void check_for_update();
  /// Asks the endpoint, whose address is read anew each time, for what it has that is newer than this program.
  Result<std::optional<Update>> build_updater() const;

  void install_update() const;
  Result<std::string> download_update() const;

  UpdaterSettings settings_;
  UpdateExchange& exchange_;
  UpdaterHost host_;
  Marker checks_off_;

  /// Also keeps a check that is under way from offering anything after checks were switched off.
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool check_requested_ = false;

  // Last, so that they end before anything that they use.
  std::jthread check_thread_;
  std::jthread install_thread_;
};

}  // namespace vendalune
