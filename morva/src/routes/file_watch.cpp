#include "routes/file_watch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vendalune {
namespace {

/// How often the watch looks: the path and the journal's names cost a few microseconds, the probe well under a
/// millisecond.
constexpr std::chrono::milliseconds WATCH_INTERVAL(200);
/// How long a probe waits for a lock: far less than the interval, so that the watch keeps looking at the path.
constexpr std::chrono::milliseconds PROBE_PATIENCE(50);

/// What a request does to begin, without waiting long for a lock.
Result<void> probe(AppState& state) {
  TRY(check_served_file(state));
  TRY_ASSIGN(Db db, open_db_file(state.db_path, OpenMode::ReadWrite));
  TRY(set_busy_timeout(db, PROBE_PATIENCE));
  TRY(check_served_file(state));
  return db_first_read(db);
}

}  // namespace

FileWatch::FileWatch(std::shared_ptr<AppState> state)
    : thread_([state = std::move(state)](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any woken;
        auto last_read = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex);
        while (true) {
          std::ignore = woken.wait_for(lock, stop, WATCH_INTERVAL, [] { return false; });
          if (stop.stop_requested() || state->serving_end->is_over()) return;
          const auto probed = probe(*state);
          if (state->serving_end->is_over()) return;
          const auto now = std::chrono::steady_clock::now();
          if (probed) last_read = now;
          // Every request that began since has waited as long as a request waits, and failed.
          if (now - last_read < BUSY_TIMEOUT) continue;
          state->serving_end->end(FileFate::Unservable,
                                  stop_line(state->db_path, FileFate::Unservable, probed.error().text));
          return;
        }
      }) {}

}  // namespace vendalune
