// The claim is the name of a socket in the abstract namespace. Unlike a lock file, it cannot outlive a crash.
#include "shell/single_instance.h"

#include <fmt/core.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <thread>

#include "base/crypto.h"
#include "shell/app_config.h"

namespace vendalune {
namespace {

int claim_socket() {
  static const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  return descriptor;
}

sockaddr_un claim_address(const Path& data_dir) {
  std::error_code ignored;
  const Path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(data_dir, ignored), ignored);
  const std::string name = fmt::format("{:.16}.{}", sha256_hex(path_text(folder)), APP_IDENTIFIER);
  sockaddr_un address{.sun_family = AF_UNIX};
  name.copy(address.sun_path + 1, sizeof address.sun_path - 1);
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
