/*
 * Runs SQL through SQLite's table of entry points and turns its result codes into Results. Most
 * calls prepare and bind a Statement and then step it: to the end for db_execute, row by row for
 * db_for_each and db_scan, once for db_first_row and db_exists. Cells are copied into a Row, lent
 * through a RowView, or, in db_visit, passed by SQLite itself to a function that is registered for
 * the length of the call. A Statement refers to its Db, which therefore has to outlive it.
 */
#include "db/db.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

#include "base/unicode.h"

namespace vendalune {
namespace {

// SQLite's own numbers.
constexpr int RESULT_OK = 0;
constexpr int RESULT_ROW = 100;
constexpr int RESULT_DONE = 101;
// Floats and blobs have other numbers; the readers below let them fall through to the text case.
constexpr int TYPE_INTEGER = 1;
constexpr int TYPE_TEXT = 3;
constexpr int TYPE_NULL = 5;
/// A connection is never shared between threads, so it need not take a lock for every cell that is read.
constexpr int OPEN_NO_MUTEX = 0x8000;
constexpr int ENCODING_UTF8 = 1;
constexpr int ANY_NUMBER_OF_ARGUMENTS = -1;

// The handle is null when SQLite could not even allocate the connection, and then there is no
// message to ask for.
std::string db_error_text(const Db& db) {
  const char* text = db.handle() ? db.api().errmsg(db.handle()) : nullptr;
  return text ? to_valid_utf8(text) : "sqlite error";
}

// SQLite keeps the message of the connection's latest call only, so this has to come straight
// after the call that gave `result`.
Result<void> check(const Db& db, int result) {
  if (result != RESULT_OK) return fail(db_error_text(db));
  return {};
}

// SQLite stops reading at a NUL, so the SQL or path behind one would be dropped without an error.
Result<void> check_no_nul(std::string_view what, std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return fail(std::string(what) + " contains NUL");
  return {};
}

/// A prepared statement. It borrows the texts that are bound to it.
class Statement {
 public:
  Statement(Db& db, SqliteStatement* handle) : db_(&db), handle_(handle, db.api().finalize) {}

  Result<void> bind(int position, const SqlParam& param) {
    if (const auto* number = std::get_if<std::int64_t>(&param.value)) {
      return check(*db_, api().bind_int64(handle(), position, *number));
    }
    if (const auto* text = std::get_if<std::string_view>(&param.value)) {
      // A size above 2147483647 would turn negative in the cast, and SQLite takes a negative
      // length as "up to the first NUL".
      if (!std::in_range<int>(text->size())) return fail("param too long");
      // SQLite would take the null pointer of an empty view for NULL.
      const char* bytes = text->empty() ? "" : text->data();
      // The null destructor tells SQLite not to copy the text, so the caller's bytes must stay
      // unchanged until the last step.
      return check(*db_, api().bind_text(handle(), position, bytes, static_cast<int>(text->size()), nullptr));
    }
    return check(*db_, api().bind_null(handle(), position));
  }

  /// Whether there is another row. SQL that holds no statement has none.
  Result<bool> step() {
    const int result = handle() ? api().step(handle()) : RESULT_DONE;
    // A lock that is still held when the busy timeout runs out ends here too, as a failure.
    if (result != RESULT_ROW && result != RESULT_DONE) return fail(db_error_text(*db_));
    return result == RESULT_ROW;
  }

  void read(Row& row) const {
    // Sized at the first row only, so a Row must not be passed on to a statement with other
    // columns.
    if (row.cells.empty()) row.cells.resize(static_cast<std::size_t>(api().column_count(handle())));
    for (int column = 0; Cell & cell : row.cells) read(column++, cell);
  }

  SqliteStatement* handle() const { return handle_.get(); }

 private:
  void read(int column, Cell& cell) const {
    // The type is asked first, because column_text may convert the value and SQLite leaves the
    // type undefined after that.
    switch (api().column_type(handle(), column)) {
      case TYPE_NULL: cell = std::monostate(); break;
      case TYPE_INTEGER: cell = std::int64_t{api().column_int64(handle(), column)}; break;
      default:
        const auto* bytes = reinterpret_cast<const char*>(api().column_text(handle(), column));
        // The length is asked after the text, so that it counts the bytes of the converted form:
        // the float 3.5 gives "3.5" and 3.
        const std::string_view text(bytes, bytes ? static_cast<std::size_t>(api().column_bytes(handle(), column)) : 0);
        if (!is_valid_utf8(text)) {
          cell = to_valid_utf8(text);
        } else if (auto* earlier = std::get_if<std::string>(&cell)) {
          // A scan reads every row into the same cells, and so allocates next to nothing.
          earlier->assign(text);
        } else {
          cell.emplace<std::string>(text);
        }
    }
  }

  const SqliteApi& api() const { return db_->api(); }

  Db* db_;
  std::unique_ptr<SqliteStatement, int (*)(SqliteStatement*)> handle_;
};

Result<Statement> db_prepare_bind(Db& db, std::string_view sql, const SqlParams& params) {
  TRY(check_no_nul("sql", sql));
  SqliteStatement* handle = nullptr;
  // SQLite compiles the first statement alone, and what follows it is ignored; db_exec is the one
  // for several.
  TRY(check(db, db.api().prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &handle, nullptr)));
  Statement statement(db, handle);
  if (!handle) return statement;
  // SQLite counts parameters from 1. With two placeholders, one param leaves the second NULL, and
  // three params fail.
  for (int position = 1; const SqlParam& param : params) TRY(statement.bind(position++, param));
  return statement;
}

/// What `db_visit` gives the function that SQLite calls for each row.
struct Visit {
  const std::function<void(const CellsView&)>& visit;
  /// The first exception of `visit`, kept from unwinding through SQLite, which is C.
  std::exception_ptr error;
};

void visit_row(SqliteContext* context, int, SqliteValue** values) {
  // Reached only through a connection, whose table of entry points is loaded by then.
  static const SqliteApi& api = *sqlite_api().value();
  auto& visit = *static_cast<Visit*>(api.user_data(context));
  // SQLite is not told of the exception and goes on through the remaining rows, which are passed
  // over here.
  if (visit.error) return;
  try {
    visit.visit(CellsView(api, values));
  } catch (...) {
    visit.error = std::current_exception();
  }
}

// SQLite demands a final function for an aggregate. As this one sets no result, the aggregate's
// value is NULL.
void finish_visit(SqliteContext*) {}

/// An aggregate function that hands each row to `visit`, on one connection, for as long as it lives.
class VisitFunction {
 public:
  // The name is fixed, so a connection can serve one such visit at a time.
  static constexpr const char* NAME = "vendalune_visit";

  VisitFunction(Db& db, Visit& visit) : db_(db) {
    registered_ = check(db, db.api().create_function_v2(db.handle(), NAME, ANY_NUMBER_OF_ARGUMENTS, ENCODING_UTF8,
                                                        &visit, nullptr, visit_row, finish_visit, nullptr));
  }
  VisitFunction(const VisitFunction&) = delete;
  VisitFunction& operator=(const VisitFunction&) = delete;
  ~VisitFunction() {
    if (registered_) {
      // Registering the name again without functions removes it; otherwise the connection would
      // keep a pointer to a Visit that is gone.
      db_.api().create_function_v2(db_.handle(), NAME, ANY_NUMBER_OF_ARGUMENTS, ENCODING_UTF8, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    }
  }

  const Result<void>& registered() const { return registered_; }

 private:
  Db& db_;
  Result<void> registered_;
};

}  // namespace

Result<Db> open_db_file(const Path& path, OpenMode mode) {
  TRY_ASSIGN(const SqliteApi* api, sqlite_api());
  const std::string name = path_text(path);
  if (!is_valid_utf8(name)) return fail("non-utf8 db path");
  TRY(check_no_nul("db path", name));

  SqliteConnection* handle = nullptr;
  // The values of OpenMode are SQLite's own flags: 6 is read and write, 2, together with create,
  // 4.
  const int result = api->open_v2(name.c_str(), &handle, static_cast<int>(mode) | OPEN_NO_MUTEX, nullptr);
  // Wrapped before the result is checked, because a failed open usually hands out a connection
  // too, which holds the message and has to be closed.
  Db db(*api, handle);
  TRY(check(db, result));
  TRY(set_busy_timeout(db, BUSY_TIMEOUT));
  return db;
}

Result<void> set_busy_timeout(Db& db, std::chrono::milliseconds wait) {
  // SQLite takes an int: a wait of -5 becomes 0, and one too long for an int becomes INT_MAX.
  const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INT_MAX);
  return check(db, db.api().busy_timeout(db.handle(), static_cast<int>(milliseconds)));
}

Result<Db> open_db(const Path& path) {
  TRY_ASSIGN(Db db, open_db_file(path, OpenMode::ReadWriteCreate));
  // WAL stays with the file, but foreign keys are off in each new connection until it asks for
  // them.
  TRY(db_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;"));
  return db;
}

Result<void> db_exec(Db& db, const std::string& sql) {
  TRY(check_no_nul("sql", sql));
  // Stops at the first statement that fails; those before it stay done unless a transaction around
  // them is rolled back.
  return check(db, db.api().exec(db.handle(), sql.c_str(), nullptr, nullptr, nullptr));
}

Result<std::int64_t> db_execute(Db& db, std::string_view sql, const SqlParams& params) {
  TRY_ASSIGN(Statement statement, db_prepare_bind(db, sql, params));
  // Rows that the statement returns are stepped over unread, since it is complete only after the
  // last one.
  for (bool more = true; more;) {
    TRY_ASSIGN(more, statement.step());
  }
  // SQLite keeps the count of the latest INSERT, UPDATE or DELETE, so a SELECT would report an
  // earlier one's. SQL without a statement gives 0 for that reason.
  return statement.handle() ? db.api().changes(db.handle()) : 0;
}

Result<void> db_first_read(Db& db) {
  return db_exec(db, "PRAGMA journal_mode=WAL; SELECT count(*) FROM sqlite_schema;");
}

Result<void> db_checkpoint_all(Db& db) {
  return db_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
}

std::int64_t db_total_changes(const Db& db) {
  return db.api().total_changes(db.handle());
}

Result<std::int64_t> db_insert(Db& db, std::string_view sql, const SqlParams& params) {
  TRY(db_execute(db, sql, params));
  // The id belongs to the connection: an INSERT OR IGNORE that adds nothing would give that of an
  // earlier insert.
  return db.api().last_insert_rowid(db.handle());
}

Result<void> db_for_each(Db& db, std::string_view sql, const SqlParams& params,
                         const std::function<void(const Row&)>& visit) {
  TRY_ASSIGN(Statement statement, db_prepare_bind(db, sql, params));
  // One Row serves the whole scan and is overwritten at each step, so `visit` has to copy what it
  // keeps.
  for (Row row;;) {
    TRY_ASSIGN(const bool found, statement.step());
    if (!found) return {};
    statement.read(row);
    visit(row);
  }
}

std::int64_t RowView::integer(int column) const {
  // The type check keeps SQLite from converting: the text "12" gives 0, not 12.
  return api_.column_type(statement_, column) == TYPE_INTEGER ? api_.column_int64(statement_, column) : 0;
}

std::optional<std::int64_t> RowView::optional_integer(int column) const {
  if (api_.column_type(statement_, column) != TYPE_INTEGER) return std::nullopt;
  return api_.column_int64(statement_, column);
}

bool RowView::is_text(int column) const {
  return api_.column_type(statement_, column) == TYPE_TEXT;
}

std::string_view RowView::text(int column) const {
  const int type = api_.column_type(statement_, column);
  if (type == TYPE_INTEGER || type == TYPE_NULL) return {};
  const auto* bytes = reinterpret_cast<const char*>(api_.column_text(statement_, column));
  const std::string_view text(bytes, bytes ? static_cast<std::size_t>(api_.column_bytes(statement_, column)) : 0);
  if (is_valid_utf8(text)) return text;
  return mended_.emplace_back(to_valid_utf8(text));
}

Result<void> db_scan(Db& db, std::string_view sql, const SqlParams& params,
                     const std::function<void(const RowView&)>& visit) {
  TRY_ASSIGN(Statement statement, db_prepare_bind(db, sql, params));
  for (;;) {
    TRY_ASSIGN(const bool found, statement.step());
    if (!found) return {};
    visit(RowView(db.api(), statement.handle()));
  }
}

std::optional<std::string_view> CellsView::raw_text(int column) const {
  // Columns count from 0 in the order of db_visit's `columns`; the index is not checked against
  // their number.
  SqliteValue* value = values_[column];
  if (api_.value_type(value) != TYPE_TEXT) return std::nullopt;
  // Unlike the value's text, its bytes need no zero after them, and so are never copied.
  const auto* bytes = static_cast<const char*>(api_.value_blob(value));
  return std::string_view(bytes, bytes ? static_cast<std::size_t>(api_.value_bytes(value)) : 0);
}

Result<void> db_visit(Db& db, std::string_view columns, std::string_view source,
                      const std::function<void(const CellsView&)>& visit) {
  Visit state{.visit = visit, .error = nullptr};
  // Declared after `state`, and so destroyed before it: the function is removed while its Visit
  // still exists.
  const VisitFunction function(db, state);
  TRY(function.registered());
  std::string sql = "SELECT ";
  // Both texts become SQL as they stand: "id, day" and "stays" give SELECT vendalune_visit(id,
  // day) FROM stays.
  sql.append(VisitFunction::NAME).append("(").append(columns).append(") FROM ").append(source);
  // An aggregate without GROUP BY gives a single row after all the others are read, so this one
  // step runs the whole scan. An empty source succeeds without a call of `visit`.
  TRY(db_exists(db, sql));
  if (state.error) std::rethrow_exception(state.error);
  return {};
}

Result<Rows> db_query(Db& db, std::string_view sql, const SqlParams& params) {
  // The identity makes each record a Row copied from the one that the scan reuses.
  return db_query(db, sql, params, std::identity());
}

Result<std::optional<Row>> db_first_row(Db& db, std::string_view sql, const SqlParams& params) {
  TRY_ASSIGN(Statement statement, db_prepare_bind(db, sql, params));
  TRY_ASSIGN(const bool found, statement.step());
  std::optional<Row> row;
  // The Row is made only for a row that was found, so an empty optional means no row, not a row of
  // NULLs.
  if (found) statement.read(row.emplace());
  return row;
}

Result<bool> db_exists(Db& db, std::string_view sql, const SqlParams& params) {
  TRY_ASSIGN(Statement statement, db_prepare_bind(db, sql, params));
  return statement.step();
}

Result<std::int64_t> db_integer(Db& db, std::string_view sql, const SqlParams& params) {
  TRY_ASSIGN(const auto row, db_first_row(db, sql, params));
  return row ? row->integer(0) : 0;
}

}  // namespace vendalune
