/*
 * Fills a table of function pointers from the SQLite library and shares it with the whole process.
 * The first call of `sqlite_api` opens the library, resolves each symbol and turns memory counting
 * off; later calls return the same table or the same error. Callers reach SQLite through that
 * table, as `sqlite_version` does here.
 */
#include "db/sqlite_api.h"

#include "base/unicode.h"

namespace vendalune {
namespace {

// The slot's own type decides what the address is cast to, so a slot declared with the wrong
// signature in `SqliteApi` compiles and then misbehaves when called.
template <class Function>
Result<void> resolve_sqlite_symbol(void* library, const char* name, Function*& slot) {
  slot = reinterpret_cast<Function*>(find_library_symbol(library, name));
  if (!slot) return fail(std::string("missing sqlite3 symbol: ") + name);
  return {};
}

/// Counting memory puts every allocation of every connection behind one lock, which makes parallel readers crawl.
void stop_counting_memory(void* library) {
  constexpr int config_memstatus = 9;
  int (*config)(int, ...) = nullptr;
  // A missing symbol or a refused setting is ignored, as SQLite works without it, only slower.
  if (resolve_sqlite_symbol(library, "sqlite3_config", config)) config(config_memstatus, 0);
}

Result<SqliteApi> load_sqlite_api() {
  void* library = open_sqlite_library();
  if (!library) return fail("failed to load sqlite3 library");

  SqliteApi api{};
  // Each TRY returns at the first missing symbol, so a table that is handed out has no null
  // pointer. A function added to `SqliteApi` needs its line here too, or its slot stays null.
  TRY(resolve_sqlite_symbol(library, "sqlite3_open_v2", api.open_v2));
  TRY(resolve_sqlite_symbol(library, "sqlite3_close_v2", api.close_v2));
  TRY(resolve_sqlite_symbol(library, "sqlite3_errmsg", api.errmsg));
  TRY(resolve_sqlite_symbol(library, "sqlite3_libversion", api.libversion));
  TRY(resolve_sqlite_symbol(library, "sqlite3_prepare_v2", api.prepare_v2));
  TRY(resolve_sqlite_symbol(library, "sqlite3_finalize", api.finalize));
  TRY(resolve_sqlite_symbol(library, "sqlite3_step", api.step));
  TRY(resolve_sqlite_symbol(library, "sqlite3_column_count", api.column_count));
  TRY(resolve_sqlite_symbol(library, "sqlite3_column_type", api.column_type));
  TRY(resolve_sqlite_symbol(library, "sqlite3_column_int64", api.column_int64));
  TRY(resolve_sqlite_symbol(library, "sqlite3_column_text", api.column_text));
  TRY(resolve_sqlite_symbol(library, "sqlite3_column_bytes", api.column_bytes));
  TRY(resolve_sqlite_symbol(library, "sqlite3_bind_text", api.bind_text));
  TRY(resolve_sqlite_symbol(library, "sqlite3_bind_int64", api.bind_int64));
  TRY(resolve_sqlite_symbol(library, "sqlite3_bind_null", api.bind_null));
  TRY(resolve_sqlite_symbol(library, "sqlite3_exec", api.exec));
  TRY(resolve_sqlite_symbol(library, "sqlite3_changes", api.changes));
  TRY(resolve_sqlite_symbol(library, "sqlite3_total_changes", api.total_changes));
  TRY(resolve_sqlite_symbol(library, "sqlite3_last_insert_rowid", api.last_insert_rowid));
  TRY(resolve_sqlite_symbol(library, "sqlite3_busy_timeout", api.busy_timeout));
  TRY(resolve_sqlite_symbol(library, "sqlite3_create_function_v2", api.create_function_v2));
  TRY(resolve_sqlite_symbol(library, "sqlite3_user_data", api.user_data));
  TRY(resolve_sqlite_symbol(library, "sqlite3_value_type", api.value_type));
  TRY(resolve_sqlite_symbol(library, "sqlite3_value_blob", api.value_blob));
  TRY(resolve_sqlite_symbol(library, "sqlite3_value_bytes", api.value_bytes));
  // Must come before the first connection is opened: SQLite refuses `sqlite3_config` once it is
  // initialised.
  stop_counting_memory(library);
  return api;
}

}  // namespace

Result<const SqliteApi*> sqlite_api() {
  // The language runs this initialiser once, even when several threads arrive together, and the
  // pointer returned below stays valid because the table is static.
  static const Result<SqliteApi> api = load_sqlite_api();
  if (!api) return Failure(api.error());
  return &*api;
}

Result<std::string> sqlite_version() {
  TRY_ASSIGN(const SqliteApi* api, sqlite_api());
  const char* version = api->libversion();
  if (!version) return fail("sqlite3_libversion returned null");
  return to_valid_utf8(version);
}

}  // namespace vendalune
