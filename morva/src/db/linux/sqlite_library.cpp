/*
 * Loads SQLite through the dynamic loader at run time and finds its functions by name.
 */
#include <dlfcn.h>

#include "db/sqlite_api.h"

namespace vendalune {

void* open_sqlite_library() {
  return dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
}

LibrarySymbol find_library_symbol(void* library, const char* name) {
  return reinterpret_cast<LibrarySymbol>(dlsym(library, name));
}

}  // namespace vendalune
