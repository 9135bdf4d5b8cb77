/*
 * Sets the socket flags and open-file limits that the listener needs on Linux.
 */
#include "http/sockets.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace vendalune {

void prepare_to_listen(NativeSocket socket) {
  const int on = 1;
  // Has to be set before bind to let a restarted server take its port while old connections linger
  // in TIME_WAIT.
  setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

void raise_open_file_limit() {
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    // A process may raise its soft limit up to the hard one without privileges.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

std::size_t open_file_limit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return SIZE_MAX / 2;
  return static_cast<std::size_t>(files.rlim_cur);
}

void keep_from_child_processes(NativeSocket socket) {
  fcntl(static_cast<int>(socket), F_SETFD, FD_CLOEXEC);
}

}  // namespace vendalune
