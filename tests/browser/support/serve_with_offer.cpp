// A server with an update on offer, for the browser tests of the update card. It plays the desktop program's updater:
// an install request "installs" the update by withdrawing the offer.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "server/server.h"

int main() {
  using namespace vendalune;
  std::signal(SIGTERM, [](int) { std::_Exit(0); });

  const auto server = start_server(resolve_data_dir(), {"127.0.0.1", 0});
  if (!server) return 1;
  UpdateExchange& exchange = *server->state->update_exchange;
  exchange.set_update_offer(UpdateOffer{.version = "99.1.0", .note_en = "• A faster calendar\n• Larger buttons"});
  std::cout << server->base_url << std::endl;

  while (exchange.wait_install_request({})) exchange.set_update_offer(std::nullopt);
}
