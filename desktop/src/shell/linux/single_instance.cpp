// The claim is the folder's lock. A later start knocks at a socket in the folder and waits for its answer. It trusts
// only a socket of this user's, which this user's program bound there, and never a link: in a folder of its own,
// another account may link to any socket that this user can reach, such as the display's, whose owner would pass for
// the program.
#include "shell/single_instance.h"

#include <fmt/core.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <iostream>
#include <thread>

#include "base/linux/descriptor.h"

namespace vendalune {
namespace {

constexpr std::string_view SOCKET_FILE = "app-instance.sock";
/// The program answers from a thread that waits for nothing else, so only a frozen or foreign one keeps a start
/// waiting this long.
constexpr int ANSWER_WAIT_MS = 10'000;
constexpr char TAKEN = 't';
constexpr char ENDING = 'e';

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

  /// That of the file that the descriptor holds, which nothing can rename or replace under it.
  explicit SocketName(const Descriptor& file) {
    fmt::format_to_n(address_.sun_path, sizeof address_.sun_path - 1, "/proc/self/fd/{}", file.number());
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

/// A socket that this user bound, with no other name: a hard link would be a second one.
bool is_door_of_this_user(const Descriptor& file) {
  struct stat status {};
  return ::fstat(file.number(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::geteuid() &&
         status.st_nlink == 1;
}

bool owned_by_this_user(const Descriptor& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket.number(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

Knock read_answer(const Descriptor& socket) {
  pollfd waiting{.fd = socket.number(), .events = POLLIN};
  int ready = 0;
  while ((ready = ::poll(&waiting, 1, ANSWER_WAIT_MS)) < 0 && errno == EINTR) {
  }
  if (ready <= 0) return Knock::Unanswered;
  char answer = 0;
  const ssize_t read = ::recv(socket.number(), &answer, 1, 0);
  // A program that ends closes the connections that it had no time to answer.
  if (read == 0 || (read < 0 && errno == ECONNRESET) || answer == ENDING) return Knock::Ending;
  return answer == TAKEN ? Knock::Taken : Knock::Unanswered;
}

/// Whether a start that knocked while this program could not answer, such as while it was stopped, has ended since.
bool has_given_up(const Descriptor& knocked) {
  pollfd closed{.fd = knocked.number(), .events = POLLRDHUP};
  return ::poll(&closed, 1, 0) > 0;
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

void open_door(const Path& data_dir, std::function<bool()> take_start) {
  // Better a program that serves and cannot be brought forward than none.
  const auto listener = listen_at(SocketName(data_dir));
  if (!listener) {
    std::cerr << "a second start cannot reach this program: " + listener.error().text + '\n';
    return;
  }
  std::thread([listener = *listener, take_start = std::move(take_start)] {
    for (;;) {
      if (const Descriptor knocked(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)); knocked.is_open()) {
        if (has_given_up(knocked)) continue;
        const char answer = take_start() ? TAKEN : ENDING;
        ::send(knocked.number(), &answer, 1, MSG_NOSIGNAL);
      } else if (errno != EINTR && errno != ECONNABORTED) {
        return;
      }
    }
  }).detach();
}

Knock knock(const Path& data_dir) {
  // One that has only just claimed the folder may take a moment to listen.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Held open, the file cannot be swapped for another between this look at it and the connection.
    const Descriptor door(data_dir / SOCKET_FILE, O_PATH | O_NOFOLLOW);
    if (!door.is_open()) {
      if (errno == ENOENT) continue;
      return Knock::Unanswered;
    }
    if (!is_door_of_this_user(door)) return Knock::Unanswered;
    const Descriptor socket(unix_socket());
    const SocketName name(door);
    if (::connect(socket.number(), name.address(), name.size()) != 0) {
      if (errno == ECONNREFUSED || errno == EINTR) continue;
      return Knock::Unanswered;
    }
    if (!owned_by_this_user(socket)) return Knock::Unanswered;
    return read_answer(socket);
  }
  return Knock::Unanswered;
}

}  // namespace vendalune
