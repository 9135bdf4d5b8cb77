#include "base/file_claim.h"

#include <map>
#include <mutex>

namespace vendalune {

struct FileClaim::Hold {
  explicit Hold(LockedFile locked) : file(locked) {}
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  ~Hold() { release_locked_file(file.handle); }

  LockedFile file;
};

namespace {

/// The files that this process holds. A second lock of its own on one of them would be refused like another
/// process's, so every claim of a file shares the hold that is there.
class HeldFiles {
 public:
  Result<std::optional<FileClaim>> take(const Path& path) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(holds_, [](const auto& held) { return held.second.expired(); });
    if (const auto identity = file_identity(path)) {
      if (auto held = find(*identity)) return held;
    }
    TRY_ASSIGN(const auto locked, lock_file(path));
    if (!locked) return std::nullopt;
    auto hold = std::make_shared<const FileClaim::Hold>(*locked);
    holds_[locked->identity] = hold;
    return std::optional(FileClaim(std::move(hold)));
  }

 private:
  std::optional<FileClaim> find(const FileIdentity& identity) {
    const auto held = holds_.find(identity);
    if (held == holds_.end()) return std::nullopt;
    auto hold = held->second.lock();
    if (!hold) return std::nullopt;
    return FileClaim(std::move(hold));
  }

  std::mutex mutex_;
  std::map<FileIdentity, std::weak_ptr<const FileClaim::Hold>> holds_;
};

HeldFiles held_files;

}  // namespace

Result<std::optional<FileClaim>> FileClaim::take(const Path& path) {
  return held_files.take(path);
}

Result<bool> FileClaim::is_named_by(const Path& path) const {
  TRY_ASSIGN(const FileIdentity identity, file_identity(path));
  return identity == hold_->file.identity;
}

Result<bool> FileClaim::is_linked() const {
  return has_links(hold_->file);
}

}  // namespace vendalune
