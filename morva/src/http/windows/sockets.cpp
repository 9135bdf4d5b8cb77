#include "http/sockets.h"

#include <windows.h>

namespace vendalune {

// Windows frees the port of an ended program at once. SO_REUSEADDR must stay off: here it would let two programs
// listen on one port.
void prepare_to_listen(NativeSocket) {}

// Windows has no soft limit of open handles to raise.
void raise_open_file_limit() {}

// Sockets are handles, which a process may have millions of; the listener takes its bound on connections from this.
std::size_t open_file_limit() {
  return 16384;
}

void keep_from_child_processes(NativeSocket socket) {
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace vendalune
