// The one file that a server serves. A file that is renamed over it while the server runs takes its name, but not
// its journal: SQLite names the "-wal" and "-shm" files after the path, and those still belong to the file that the
// server opened. A connection on the new file beside them would read it through the old journal, sell what the new
// file has sold, and write the old journal into it at the end.
//
// Any thread may use these.
#pragma once

#include "routes/app_state.h"

namespace vendalune {

/// A connection on the served file. Once the path names another file, this opens none: it fails, and sets
/// `file_replaced`, which tells the program to stop serving.
Result<Db> open_served_db(AppState& state);

/// Fails, as `open_served_db` does, when the path no longer names the file that the server claimed.
Result<void> check_served_file(AppState& state);

/// Once the file was replaced, and nothing is served any more: writes the journal back into the file that it belongs
/// to, through the connection that was kept on it, and leaves the journal's names empty, so that whatever is opened
/// next under the path finds nothing of it.
void write_back_replaced_journal(AppState& state);

/// The line with which a program says why it stops serving.
std::string replaced_file_line(const Path& db_path);

}  // namespace vendalune
