// The system's SQLite library, loaded when first needed and kept for the life of the process. Safe on any thread.
#pragma once

#include <string>

#include "base/result.h"

namespace vendalune {

struct SqliteConnection;
struct SqliteStatement;
struct SqliteContext;
struct SqliteValue;

using SqliteFunction = void (*)(SqliteContext*, int, SqliteValue**);

struct SqliteApi {
  int (*open_v2)(const char*, SqliteConnection**, int, const char*);
  int (*close_v2)(SqliteConnection*);
  const char* (*errmsg)(SqliteConnection*);
  const char* (*libversion)();
  int (*prepare_v2)(SqliteConnection*, const char*, int, SqliteStatement**, const char**);
  int (*finalize)(SqliteStatement*);
  int (*step)(SqliteStatement*);
  int (*column_count)(SqliteStatement*);
  int (*column_type)(SqliteStatement*, int);
  long long (*column_int64)(SqliteStatement*, int);
  const unsigned char* (*column_text)(SqliteStatement*, int);
  int (*column_bytes)(SqliteStatement*, int);
  int (*bind_text)(SqliteStatement*, int, const char*, int, void (*)(void*));
  int (*bind_int64)(SqliteStatement*, int, long long);
  int (*bind_null)(SqliteStatement*, int);
  int (*exec)(SqliteConnection*, const char*, int (*)(void*, int, char**, char**), void*, char**);
  int (*changes)(SqliteConnection*);
  int (*total_changes)(SqliteConnection*);
  long long (*last_insert_rowid)(SqliteConnection*);
  int (*busy_timeout)(SqliteConnection*, int);
  // For functions of ours that SQLite calls with the cells of each row.
  int (*create_function_v2)(SqliteConnection*, const char*, int, int, void*, SqliteFunction, SqliteFunction,
                            void (*)(SqliteContext*), void (*)(void*));
  void* (*user_data)(SqliteContext*);
  int (*value_type)(SqliteValue*);
  const void* (*value_blob)(SqliteValue*);
  int (*value_bytes)(SqliteValue*);
};

/// A load that failed is not tried again.
Result<const SqliteApi*> sqlite_api();

Result<std::string> sqlite_version();

// Each operating system has its own version of the following.

using LibrarySymbol = void (*)();

/// The library's handle, or null.
void* open_sqlite_library();
/// Null when the library lacks it.
LibrarySymbol find_library_symbol(void* library, const char* name);

}  // namespace vendalune
