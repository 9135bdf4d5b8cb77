// The claim is the name of a socket in the abstract namespace. Unlike a lock file, it cannot outlive a crash.
#include "shell/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <thread>

namespace vendalune {
namespace {

int claim_socket() {
  static const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  return descriptor;
}

sockaddr_un claim_address(const Path& data_dir) {
  sockaddr_un address{.sun_family = AF_UNIX};
  instance_name(data_dir).copy(address.sun_path + 1, sizeof address.sun_path - 1);
  return address;
}

}  // namespace

bool claim_instance(const Path& data_dir) {
  const sockaddr_un name = claim_address(data_dir);
  const auto* address = reinterpret_cast<const sockaddr*>(&name);
  if (::bind(claim_socket(), address, sizeof name) == 0 || errno != EADDRINUSE) return true;
  ::sendto(claim_socket(), "1", 1, MSG_DONTWAIT, address, sizeof name);
  return false;
}

void watch_second_starts(std::function<void()> on_second_instance) {
  std::thread([on_second_instance = std::move(on_second_instance)] {
    for (char message = 0;;) {
      if (::recv(claim_socket(), &message, 1, 0) >= 0) {
        on_second_instance();
      } else if (errno != EINTR) {
        return;
      }
    }
  }).detach();
}

}  // namespace vendalune
