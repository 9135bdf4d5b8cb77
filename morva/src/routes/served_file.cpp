#include "routes/served_file.h"

#include <fmt/core.h>

namespace vendalune {

std::string replaced_file_line(const Path& db_path) {
  return fmt::format(
      "{} was replaced by another file while it was served; it is served no more, so that nothing of "
      "the two files mixes",
      path_text(db_path));
}

Result<void> check_served_file(AppState& state) {
  if (!state.database_claim) return {};
  const auto same = state.database_claim->is_named_by(state.db_path);
  if (same && *same && !*state.file_replaced) return {};
  // A file that cannot be looked at is no file that can be trusted to be the same.
  if (!state.file_replaced->exchange(true)) state.file_replaced->notify_all();
  return fail(replaced_file_line(state.db_path));
}

void write_back_replaced_journal(AppState& state) {
  if (!*state.file_replaced) return;
  state.journal_keeper.update([](std::optional<Db>& keeper) {
    // It waits for the readers that are still at work, and cannot fail in a way that would leave more behind.
    if (keeper) std::ignore = db_checkpoint_all(*keeper);
  });
}

Result<Db> open_served_db(AppState& state) {
  TRY(check_served_file(state));
  TRY_ASSIGN(Db db, open_db(state.db_path));
  // The file may have been replaced while SQLite opened it; nothing has been read from it yet.
  TRY(check_served_file(state));
  return db;
}

}  // namespace vendalune
