// The web application as its hosts see it: the desktop program, vendalune-serve and the tests.
#pragma once

#include "http/listener.h"
#include "routes/app_state.h"
#include "routes/file_watch.h"

namespace vendalune {

/// The phones have it in their bookmarks.
inline constexpr std::uint16_t DEFAULT_PORT = 52780;

/// A running server. It serves for as long as this lives.
struct ServerHandle {
  /// "http://127.0.0.1:52780/": always the loopback form.
  std::string base_url;
  SocketAddress local_addr;
  std::shared_ptr<AppState> state;
  std::unique_ptr<Listener> listener;
  std::unique_ptr<FileWatch> watch;
};

/// The user's data folder for this program. Nothing is created.
Path resolve_data_dir();

/// Prepares the data and starts listening; the base URL can be opened as soon as this returns. Data that cannot be
/// served is no failure: the server then runs locked, and its pages say why.
Result<ServerHandle> start_server(const Path& data_dir, const SocketAddress& address, ListenerLimits limits = {});

/// Lets the requests in progress finish, but returns within five seconds, or ten when the journal is written back
/// into the file. The way every program stops serving: see `ServedFile::end`.
void shutdown_server(ServerHandle server);

}  // namespace vendalune
