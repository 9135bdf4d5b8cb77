// vendalune-serve: the web application without a window, for development and tests.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <span>

#include "base/folder_claim.h"
#include "routes/served_file.h"
#include "server/server.h"

namespace {

using namespace vendalune;

std::atomic_bool stop_requested = false;

std::optional<SocketAddress> listen_address(std::span<char*> arguments) {
  if (arguments.size() == 1) return SocketAddress{"0.0.0.0", DEFAULT_PORT};
  if (arguments.size() == 3 && arguments[1] == std::string_view("--listen")) return parse_socket_address(arguments[2]);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const auto address = listen_address({argv, static_cast<std::size_t>(argc)});
  if (!address) {
    std::cerr << "usage: vendalune-serve [--listen ADDR:PORT]\n";
    return 2;
  }
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { stop_requested = true; });

  const Path data_dir = resolve_data_dir();
  const auto claim = claim_folder(data_dir);
  if (!claim || !*claim) {
    std::cerr << "server start failed: " << (claim ? folder_in_use(data_dir) : claim.error().text) << '\n';
    return 1;
  }
  auto server = start_server(data_dir, *address);
  if (!server) {
    std::cerr << "server start failed: " << server.error().text << '\n';
    return 1;
  }
  std::cout << server->base_url << std::endl;

  const std::shared_ptr<const ServingEnd> serving_end = server->state->serving_end;
  while (!stop_requested && !serving_end->is_over()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The stop looks once more, and finds what a signal may have come before the watch saw.
  shutdown_server(std::move(*server));
  // Whoever runs it can start it again on the new file; the old one keeps all that was sold on it.
  const bool over = serving_end->is_over();
  if (over) std::cerr << "server stopped: " << serving_end->line() << '\n';
  // A request that outlasted the stop may still be using static objects, so they are not destroyed.
  std::_Exit(over ? 1 : 0);
}
