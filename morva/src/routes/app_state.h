#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "base/file_claim.h"
#include "base/guarded.h"
#include "db/commit_watch.h"
#include "report/recent_error.h"
#include "update/exchange.h"
#include "upgrade/upgrade.h"

namespace vendalune {

/// What all requests share. The fields without a lock never change once the server is running.
struct AppState {
  /// The database file itself, which no other program may serve under any name. First, so that it is released last,
  /// after every connection: closing its handle while SQLite has the file open would drop SQLite's locks on some
  /// systems. None while the data is locked and there is no file that could be opened.
  std::optional<FileClaim> database_claim;
  /// A connection on the claimed file, which stays on that file when another takes its name, so that its journal can
  /// be written back into it then (see routes/served_file.h). None while the data is locked.
  Guarded<std::optional<Db>> journal_keeper;
  /// Set once the path of the database names another file than the claimed one: the server then opens no connection
  /// and its program stops serving. Shared, so that a program may wait for it beyond the server's life.
  std::shared_ptr<std::atomic<bool>> file_replaced = std::make_shared<std::atomic<bool>>(false);
  Path data_dir;
  Path db_path;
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
