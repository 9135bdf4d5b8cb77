#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "base/guarded.h"
#include "report/recent_error.h"
#include "update/exchange.h"
#include "upgrade/upgrade.h"

namespace vendalune {

/// What all requests share. The fields without a lock never change once the server is running.
struct AppState {
  Path data_dir;
  Path db_path;
  /// The URLs under which other devices reach this server.
  std::vector<std::string> lan_addrs;
  std::optional<UpgradeLock> upgrade_lock;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::shared_ptr<UpdateExchange> update_exchange = std::make_shared<UpdateExchange>();

  /// Newest first.
  Guarded<std::deque<RecentError>> recent_errors;
  /// The one outside origin that pages may contact: that of the bug-report endpoint.
  Guarded<std::optional<std::string>> connect_origin;
  /// Held from before a save of the settings until its origin is stored, so that the last save's origin stays. The
  /// origin's own lock would not do: every reply needs that one, and must not wait for the database.
  std::mutex settings_save;
};

}  // namespace vendalune
