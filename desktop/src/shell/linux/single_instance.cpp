// The claim is the folder's lock. A later start knocks at a socket in the folder, which only this user can reach, and
// trusts only a socket of this user's: whatever another account made there may not take a start's word.
#include "shell/single_instance.h"

#include <fmt/core.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <iostream>
#include <thread>

#include "base/folder_claim.h"
#include "base/linux/descriptor.h"

namespace vendalune {
namespace {

constexpr std::string_view SOCKET_FILE = "app-instance.sock";

std::optional<FolderClaim> claim;
int listener = -1;

/// The address of the socket. A folder too deep for an address is reached through a descriptor of it.
class SocketName {
 public:
  explicit SocketName(const Path& data_dir) {
    std::string path = path_text(data_dir / SOCKET_FILE);
    if (path.size() >= sizeof address_.sun_path) {
      folder_.emplace(data_dir, O_PATH | O_DIRECTORY);
      path = fmt::format("/proc/self/fd/{}/{}", folder_->number(), SOCKET_FILE);
    }
    path.copy(address_.sun_path, sizeof address_.sun_path - 1);
  }

  const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof address_; }
  const char* path() const { return address_.sun_path; }

 private:
  sockaddr_un address_{.sun_family = AF_UNIX};
  std::optional<Descriptor> folder_;
};

int unix_socket() {
  return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

bool owned_by_this_user(const Descriptor& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket.number(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

/// Whether the program that holds the folder took note of this start. One that has only just claimed it may take a
/// moment to listen.
bool knock(const SocketName& name) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    const Descriptor socket(unix_socket());
    if (::connect(socket.number(), name.address(), name.size()) == 0) return owned_by_this_user(socket);
    if (errno != ENOENT && errno != ECONNREFUSED && errno != EINTR) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

/// What is left at the name is not a running program's, since this one holds the claim.
Result<int> listen_at(const SocketName& name) {
  ::unlink(name.path());
  const int socket = unix_socket();
  if (socket < 0 || ::bind(socket, name.address(), name.size()) != 0 || ::listen(socket, SOMAXCONN) != 0) {
    const int error = errno;
    if (socket >= 0) ::close(socket);
    return fail(std::generic_category().message(error));
  }
  return socket;
}

}  // namespace

Result<bool> claim_instance(const Path& data_dir) {
  TRY_ASSIGN(claim, claim_folder(data_dir));
  const SocketName name(data_dir);
  if (!claim) {
    if (knock(name)) return false;
    return fail(folder_in_use(data_dir));
  }
  // Better a program that serves and cannot be brought forward than none.
  if (auto socket = listen_at(name)) {
    listener = *socket;
  } else {
    std::cerr << "a second start cannot reach this program: " + socket.error().text + '\n';
  }
  return true;
}

void watch_second_starts(std::function<void()> on_second_instance) {
  if (listener < 0) return;
  std::thread([on_second_instance = std::move(on_second_instance)] {
    for (;;) {
      if (const Descriptor knocked(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)); knocked.is_open()) {
        on_second_instance();
      } else if (errno != EINTR && errno != ECONNABORTED) {
        return;
      }
    }
  }).detach();
}

}  // namespace vendalune
