#include "routes/served_file.h"

#include <fmt/core.h>

#include "base/folder_claim.h"
#include "routes/app_state.h"

namespace vendalune {
namespace {

/// What is left of a file that is served no more and whose journal's names may be another's: it stays with the
/// process, since closing the connection would let SQLite remove those names, and closing a claim's handle while
/// SQLite has its file open would drop SQLite's locks on some systems.
struct Abandoned {
  Db keeper;
  std::vector<FileClaim> claims;
};
Guarded<std::vector<Abandoned>>& abandoned() {
  static auto* kept = new Guarded<std::vector<Abandoned>>;
  return *kept;
}

}  // namespace

std::string stop_line(const Path& db_path, FileFate fate, std::string_view reason) {
  const std::string file = path_text(db_path);
  switch (fate) {
    case FileFate::Replaced:
      return fmt::format(
          "{} was replaced by another file while it was served; it is served no more, so that nothing of the two "
          "files mixes",
          file);
    case FileFate::MovedAway:
      return fmt::format(
          "{} was moved away while it was served; it is served no more, and keeps all that was sold "
          "on it",
          file);
    case FileFate::Deleted: return fmt::format("{} was deleted while it was served; it is served no more", file);
    case FileFate::JournalLost:
      return fmt::format(
          "{} was linked back without its journal while it was served; it is served no more, so that nothing of the "
          "two journals mixes",
          file);
    case FileFate::Unservable: return fmt::format("{} can no longer be read ({}); it is served no more", file, reason);
    case FileFate::Served: break;
  }
  return file;
}

void ServingEnd::end(FileFate fate, std::string line) {
  const bool first = line_.update([&](std::string& held) {
    if (!held.empty()) return false;
    held = std::move(line);
    return true;
  });
  if (!first) return;
  fate_ = fate;
  fate_.notify_all();
}

ServedFile::~ServedFile() {
  end();
  keeper_.update([&](std::optional<Db>& keeper) {
    if (!keeper || whole_) return;
    Abandoned left{.keeper = std::move(*keeper), .claims = {claim_}};
    for (const JournalFile& file : journal_) left.claims.push_back(file.claim);
    keeper.reset();
    abandoned().update([&](std::vector<Abandoned>& kept) { kept.push_back(std::move(left)); });
  });
}

Result<void> ServedFile::keep() {
  TRY_ASSIGN(Db keeper, open_db(path_));
  // The journal files are opened by the first read.
  const auto read = db_first_read(keeper);
  journal_base_ = journal_base(path_);
  keeper_.store(std::move(keeper));
  TRY(read);
  for (const Path& file : journal_files(journal_base_)) {
    TRY_ASSIGN(auto claim, FileClaim::take(file));
    if (!claim) return fail(folder_in_use(path_.parent_path()));
    journal_.push_back({file, std::move(*claim)});
  }
  return {};
}

bool ServedFile::journal_is_beside(const Path& base) const {
  if (journal_.size() != 2) return false;
  const auto files = journal_files(base);
  for (std::size_t index = 0; index < files.size(); ++index) {
    const auto same = journal_[index].claim.is_named_by(files[index]);
    if (!same || !*same) return false;
  }
  return true;
}

FileFate ServedFile::look() const {
  const auto same = claim_.is_named_by(path_);
  if (!same) {
    const auto linked = claim_.is_linked();
    return linked && !*linked ? FileFate::Deleted : FileFate::MovedAway;
  }
  if (!*same) return FileFate::Replaced;
  if (journal_.empty()) return FileFate::Served;
  return journal_is_beside(journal_base(path_)) ? FileFate::Served : FileFate::JournalLost;
}

FileFate ServedFile::end() {
  const std::scoped_lock lock(end_mutex_);
  if (ended_) return *ended_;
  const bool kept = keeper_.update([](std::optional<Db>& keeper) {
    // It writes through the connection's own handles, whatever the names lead to now.
    if (keeper) std::ignore = db_checkpoint_all(*keeper);
    return keeper.has_value();
  });
  ended_ = kept ? look() : FileFate::Served;
  // SQLite never opened the file for this server, or the file and its journal are together where SQLite left them,
  // whatever the path leads to now: nothing under their names is another's.
  const auto at_base = claim_.is_named_by(journal_base_);
  whole_ = !kept || (at_base && *at_base && journal_is_beside(journal_base_));
  if (whole_) return *ended_;
  if (*ended_ == FileFate::Served) ended_ = FileFate::JournalLost;
  for (const JournalFile& file : journal_) {
    const auto ours = file.claim.is_named_by(file.path);
    if (ours && *ours) std::ignore = remove_file(file.path);
  }
  return *ended_;
}

Result<void> check_served_file(AppState& state) {
  if (!state.served_file) return {};
  if (state.serving_end->is_over()) return fail(state.serving_end->line());
  const FileFate fate = state.served_file->look();
  if (fate == FileFate::Served) return {};
  state.serving_end->end(fate, stop_line(state.db_path, fate));
  return fail(state.serving_end->line());
}

Result<Db> open_served_db(AppState& state) {
  TRY(check_served_file(state));
  TRY_ASSIGN(Db db, open_db(state.db_path));
  // The file may have been replaced while SQLite opened it; nothing has been read from it yet.
  TRY(check_served_file(state));
  return db;
}

}  // namespace vendalune
