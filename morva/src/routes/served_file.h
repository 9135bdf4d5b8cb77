// The one file that a server serves. SQLite names the "-wal" and "-shm" files after the path, beside the path's real
// folder, but they belong to the file that the server opened. A file renamed over the served one takes its name, but
// not its journal: a connection on the new file beside the old journal would read it through that journal, sell what
// the new file has sold, and write the old journal into it at the end. So the server claims the journal with the
// file, watches what the path names, and stops serving once that is not the file with its own journal any more; at
// its end it writes the journal back into its own file and takes from the path only what is its own.
//
// Any thread may use these.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/file_claim.h"
#include "base/guarded.h"
#include "db/db.h"

namespace vendalune {

struct AppState;

/// What the database's path leads to, compared with the file that is served.
enum class FileFate {
  /// The served file, with its own journal beside it.
  Served,
  /// Another file has its name.
  Replaced,
  /// The path names nothing, and the file still has a name elsewhere.
  MovedAway,
  /// The path names nothing, nor does any other.
  Deleted,
  /// The served file, but without its journal beside it, as when its folder was renamed and the file linked back.
  JournalLost,
  /// The served file, which no request has been able to read for longer than one waits.
  Unservable,
};

/// The line with which a program says why it stops serving, for any fate but `Served`; `reason` is the last failure
/// of an unservable file.
std::string stop_line(const Path& db_path, FileFate fate, std::string_view reason = {});

/// Why a server stopped serving its file. Only the first end counts.
class ServingEnd {
 public:
  void end(FileFate fate, std::string line);
  bool is_over() const { return fate_ != FileFate::Served; }
  /// Returns once it is over.
  void wait() const { fate_.wait(FileFate::Served); }
  /// Empty while it is not over.
  std::string line() const { return line_.load(); }

 private:
  std::atomic<FileFate> fate_ = FileFate::Served;
  Guarded<std::string> line_;
};

/// The claimed database file, the connection that stays on it whatever takes its name, and the journal that SQLite
/// keeps beside it. Its end, however the program ends, is `end`.
class ServedFile {
 public:
  ServedFile(Path db_path, FileClaim claim) : path_(std::move(db_path)), claim_(std::move(claim)) {}
  ServedFile(const ServedFile&) = delete;
  ServedFile& operator=(const ServedFile&) = delete;
  ~ServedFile();

  /// Opens the connection that stays on the file, and claims the "-wal" and "-shm" that SQLite opened for it. A
  /// failure names the folder as in use when another process holds either.
  Result<void> keep();

  /// What the path leads to now. Any file that cannot be looked at counts as one that was put in its place.
  FileFate look() const;

  /// Writes the journal back into the served file through the connection that stays on it, then looks once more:
  /// when the path no longer leads to the file with its journal, removes from the path only the journal files that
  /// are the served file's own, and never closes that connection, since SQLite's last close would remove what the
  /// path names. Waits for the readers still at work; does nothing the second time. Gives what it saw.
  FileFate end();

 private:
  /// A journal file as SQLite opened it.
  struct JournalFile {
    Path path;
    FileClaim claim;
  };

  bool journal_is_beside(const Path& base) const;

  const Path path_;
  const FileClaim claim_;
  /// Where SQLite opened the journal: beside the file's real path.
  Path journal_base_;
  std::vector<JournalFile> journal_;
  std::mutex end_mutex_;
  std::optional<FileFate> ended_;
  /// Whether the end found the file with its journal where SQLite opened them, so that the connection may close.
  bool whole_ = true;
  Guarded<std::optional<Db>> keeper_;
};

/// A connection on the served file. Once the path leads elsewhere, this opens none: it fails, and ends the serving,
/// which tells the program to stop.
Result<Db> open_served_db(AppState& state);

/// Fails, as `open_served_db` does, when the path no longer leads to the file that the server claimed.
Result<void> check_served_file(AppState& state);

}  // namespace vendalune
