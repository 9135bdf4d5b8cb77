#include "db/commit_watch.h"

#include <atomic>
#include <map>
#include <mutex>

namespace vendalune {

struct CommitWatch::File {
  explicit File(Db connection) : monitor(std::move(connection)) {}

  std::mutex mutex;
  /// Never in a transaction, so each statement sees the file as it is.
  Db monitor;
  /// Its `data_version` when last looked at.
  std::int64_t version = 0;
  CommitEra::value_type era = 0;
};

namespace {

using File = CommitWatch::File;

CommitEra::value_type new_era() {
  static std::atomic<CommitEra::value_type> last{0};
  return ++last;
}

Result<std::int64_t> data_version(Db& db) {
  return db_integer(db, "PRAGMA data_version");
}

/// A new era if anyone committed since the last look. The caller holds the file's lock.
Result<void> look(File& file) {
  TRY_ASSIGN(const std::int64_t version, data_version(file.monitor));
  if (version != file.version) {
    file.version = version;
    file.era = new_era();
  }
  return {};
}

/// The files that a watch keeps, by their names.
class WatchedFiles {
 public:
  std::shared_ptr<File> find(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    const auto file = files_.find(name);
    return file == files_.end() ? nullptr : file->second.lock();
  }

  /// The file that is watched under `name` already, or else `file`.
  std::shared_ptr<File> keep(const std::string& name, std::shared_ptr<File> file) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(files_, [](const auto& kept) { return kept.second.expired(); });
    std::weak_ptr<File>& kept = files_[name];
    if (auto already = kept.lock()) return already;
    kept = file;
    return file;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<File>, std::less<>> files_;
};

WatchedFiles watched_files;

std::shared_ptr<File> watched_file_of(Db& db) {
  const auto name = file_name_of(db);
  return name && !name->empty() ? watched_files.find(*name) : nullptr;
}

}  // namespace

Result<std::shared_ptr<CommitWatch>> CommitWatch::start(const Path& db_path) {
  TRY_ASSIGN(Db monitor, open_db_file(db_path, OpenMode::ReadWrite));
  TRY_ASSIGN(const std::string name, file_name_of(monitor));
  auto file = std::make_shared<File>(std::move(monitor));
  TRY_ASSIGN(file->version, data_version(file->monitor));
  file->era = new_era();
  return std::shared_ptr<CommitWatch>(new CommitWatch(watched_files.keep(name, std::move(file))));
}

CommitWatch::~CommitWatch() = default;

Result<CommitEra> others_commits(const std::string& name) {
  const auto file = name.empty() ? nullptr : watched_files.find(name);
  if (!file) return CommitEra();
  const std::scoped_lock lock(file->mutex);
  TRY(look(*file));
  return file->era;
}

OwnCommit OwnCommit::begin(Db& db) {
  OwnCommit own;
  own.file_ = watched_file_of(db);
  if (!own.file_) return own;
  const std::scoped_lock lock(own.file_->mutex);
  // What others committed before the write lock was taken is theirs.
  if (!look(*own.file_)) own.file_->era = new_era();
  const auto version = data_version(db);
  if (version) own.writer_version_ = *version;
  return own;
}

Result<void> OwnCommit::commit(Db& db) {
  if (!file_) return db_exec(db, "COMMIT;");
  // Held until the watch has seen the commit, so that no reader takes it for another's.
  const std::scoped_lock lock(file_->mutex);
  auto committed = db_exec(db, "COMMIT;");
  // The writer's own version changes only if another connection committed after it: then what the monitor sees
  // may be that one's too.
  const auto seen = data_version(file_->monitor);
  const auto writer_version = data_version(db);
  if (!committed || !seen || !writer_version || !writer_version_ || *writer_version != *writer_version_) {
    file_->era = new_era();
  }
  if (seen) file_->version = *seen;
  return committed;
}

Result<std::string> file_name_of(Db& db) {
  TRY_ASSIGN(const auto row, db_first_row(db, "SELECT file FROM pragma_database_list WHERE name = 'main'"));
  return row ? row->text(0) : "";
}

}  // namespace vendalune
