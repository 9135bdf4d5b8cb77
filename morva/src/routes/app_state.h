#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "base/guarded.h"
#include "db/commit_watch.h"
#include "report/recent_error.h"
#include "routes/served_file.h"
#include "update/exchange.h"
#include "upgrade/upgrade.h"

namespace vendalune {

/// What all requests share. The fields without a lock never change once the server is running.
struct AppState {
  Path data_dir;
  Path db_path;
  /// The database file with its journal, which no other program may serve under any name. Before every connection,
  /// so that it ends after them: see routes/served_file.h.
  std::unique_ptr<ServedFile> served_file;
  /// Set once the path no longer leads to the served file and its journal, or the file can no longer be served: the
  /// server then opens no connection and its program stops serving. Shared, so that a program may wait for it
  /// beyond the server's life.
  std::shared_ptr<ServingEnd> serving_end = std::make_shared<ServingEnd>();
  /// The URLs under which other devices reach this server.
  std::vector<std::string> lan_addrs;
  std::optional<UpgradeLock> upgrade_lock;
  /// Tells when another program has committed to the file; none while the data is locked.
  std::shared_ptr<CommitWatch> commit_watch;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::shared_ptr<UpdateExchange> update_exchange = std::make_shared<UpdateExchange>();

  /// Newest first.
  Guarded<std::deque<RecentError>> recent_errors;
  /// The one outside origin that pages may contact: that of the bug-report endpoint. A save of the settings holds it
  /// from before its transaction until the saved origin is in, so that a reply finished meanwhile waits for the
  /// policy that the save leaves, and the last save's origin is the one that stays.
  Guarded<std::optional<std::string>> connect_origin;
};

}  // namespace vendalune
