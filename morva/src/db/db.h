// A connection to the database file, and the ways to run SQL on it. A connection belongs to one thread at a time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "base/files.h"
#include "base/result.h"
#include "db/row.h"
#include "db/sqlite_api.h"

namespace vendalune {

/// How long a writer waits for another before it gives up.
inline constexpr std::chrono::milliseconds BUSY_TIMEOUT(5000);

/// Closing it discards a transaction that is still open.
class Db {
 public:
  Db(const SqliteApi& api, SqliteConnection* handle) : api_(&api), handle_(handle, api.close_v2) {}

  const SqliteApi& api() const { return *api_; }
  SqliteConnection* handle() const { return handle_.get(); }

 private:
  const SqliteApi* api_;
  std::unique_ptr<SqliteConnection, int (*)(SqliteConnection*)> handle_;
};

enum class OpenMode { ReadOnly = 1, ReadWrite = 2, ReadWriteCreate = 6 };

/// Sets the busy timeout and nothing else.
Result<Db> open_db_file(const Path& path, OpenMode mode);

/// How long the connection's next statements wait for a lock that another connection holds. Zero does not wait.
Result<void> set_busy_timeout(Db& db, std::chrono::milliseconds wait);

/// The connection that requests work on: WAL journal, foreign keys, and a file that is made if missing.
Result<Db> open_db(const Path& path);

/// Runs any number of statements that take no parameters.
Result<void> db_exec(Db& db, const std::string& sql);

/// Runs one statement and tells how many rows it changed.
Result<std::int64_t> db_execute(Db& db, std::string_view sql, const SqlParams& params = {});

/// The rows that the connection's statements have changed since it was opened.
std::int64_t db_total_changes(const Db& db);

/// What every connection of ours does first: the WAL journal, then a read of the schema, which opens the journal's
/// files and fails as any request on the file would.
Result<void> db_first_read(Db& db);

/// Writes the whole journal into the file and empties it, once no reader needs it any more; waits for those who do.
Result<void> db_checkpoint_all(Db& db);

/// Runs an INSERT and tells the new row's id.
Result<std::int64_t> db_insert(Db& db, std::string_view sql, const SqlParams& params);

/// Hands over each row as it is found, without keeping any: the way to scan a large table.
Result<void> db_for_each(Db& db, std::string_view sql, const SqlParams& params,
                         const std::function<void(const Row&)>& visit);

/// A record for each row, made by `read`.
template <class Read, class Record = std::decay_t<std::invoke_result_t<Read, const Row&>>>
Result<std::vector<Record>> db_query(Db& db, std::string_view sql, const SqlParams& params, Read read) {
  std::vector<Record> records;
  TRY(db_for_each(db, sql, params, [&](const Row& row) { records.push_back(read(row)); }));
  return records;
}

Result<Rows> db_query(Db& db, std::string_view sql, const SqlParams& params = {});

/// The current row of a scan, read as `Row` reads, but without copying a cell: its texts are only lent until the scan
/// moves on. For scans that look at every row and keep few.
class RowView {
 public:
  RowView(const SqliteApi& api, SqliteStatement* statement) : api_(api), statement_(statement) {}

  std::int64_t integer(int column) const;
  std::optional<std::int64_t> optional_integer(int column) const;
  /// Empty for a number or nothing.
  std::string_view text(int column) const;
  /// Stored as a text, rather than as a number, a blob or nothing.
  bool is_text(int column) const;

 private:
  const SqliteApi& api_;
  SqliteStatement* statement_;
  /// Texts that were not valid UTF-8, as `Row` would hold them.
  mutable std::vector<std::string> mended_;
};

Result<void> db_scan(Db& db, std::string_view sql, const SqlParams& params,
                     const std::function<void(const RowView&)>& visit);

/// The cells of one row as SQLite hands them to a function of ours, lent for that call only.
class CellsView {
 public:
  CellsView(const SqliteApi& api, SqliteValue** values) : api_(api), values_(values) {}

  /// The bytes of a cell that is stored as a text, as they are: for a text that is checked byte by byte anyway, such
  /// as a date. None for a cell of another type.
  std::optional<std::string_view> raw_text(int column) const;

 private:
  const SqliteApi& api_;
  SqliteValue** values_;
};

/// Hands `visit` the `columns` of each row of `source` (a table, with a condition if need be) from inside SQLite,
/// which spares a return from SQLite for every row and the locking of each cell that is read: the way to look at
/// every row of a large table, at a little more than half the cost of `db_scan`.
Result<void> db_visit(Db& db, std::string_view columns, std::string_view source,
                      const std::function<void(const CellsView&)>& visit);

// These three stop at the first row.
Result<std::optional<Row>> db_first_row(Db& db, std::string_view sql, const SqlParams& params = {});
Result<bool> db_exists(Db& db, std::string_view sql, const SqlParams& params = {});
/// The first cell, or 0 without a row: for counts.
Result<std::int64_t> db_integer(Db& db, std::string_view sql, const SqlParams& params = {});

}  // namespace vendalune
