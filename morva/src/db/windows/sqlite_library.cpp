#include <windows.h>

#include "db/sqlite_api.h"

namespace vendalune {

// By its full path, so that no file of the same name in another folder is ever loaded.
void* open_sqlite_library() {
  return LoadLibraryW(LR"(C:\Windows\System32\winsqlite3.dll)");
}

LibrarySymbol find_library_symbol(void* library, const char* name) {
  return reinterpret_cast<LibrarySymbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace vendalune
