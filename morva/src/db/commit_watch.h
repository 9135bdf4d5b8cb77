// Noticing what other programs commit to the file, so that what this program learnt of it can be learnt again.
//
// A watch keeps a connection of its own open on the file, whose `PRAGMA data_version` changes whenever another
// connection has committed. This program's own transactions tell the watch of their commits, so that only the
// commits of others count: a copy of the sqlite3 shell, another program, or a file put back by hand.
//
// Any thread may use these.
#pragma once

#include <memory>

#include "db/db.h"

namespace vendalune {

class CommitWatch {
 public:
  /// One for each running server, for as long as it serves the file.
  static Result<std::shared_ptr<CommitWatch>> start(const Path& db_path);

  CommitWatch(const CommitWatch&) = delete;
  CommitWatch& operator=(const CommitWatch&) = delete;
  ~CommitWatch();

  struct File;

 private:
  explicit CommitWatch(std::shared_ptr<File> file) : file_(std::move(file)) {}

  std::shared_ptr<File> file_;
};

/// Changes, at the latest at the first call after it, whenever a connection other than this program's transactions
/// has committed to the file that SQLite names `file` (see `file_name_of`). Never the same number for two watches.
/// None when no watch keeps the file: then nothing that was learnt of it may be kept.
using CommitEra = std::optional<std::uint64_t>;
Result<CommitEra> others_commits(const std::string& file);

/// What `Transaction` tells the watch of the file, if there is one, so that its commit is not taken for another's.
class OwnCommit {
 public:
  /// Right after BEGIN IMMEDIATE, while no one else can commit.
  static OwnCommit begin(Db& db);
  /// Commits. The watch is told of it before any other of this program's writers may commit.
  Result<void> commit(Db& db);

 private:
  std::shared_ptr<CommitWatch::File> file_;
  std::optional<std::int64_t> writer_version_;
};

/// The name that SQLite gives the main file of `db`; empty for one in memory.
Result<std::string> file_name_of(Db& db);

}  // namespace vendalune
