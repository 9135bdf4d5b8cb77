#include "updater/https.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "http/listener.h"
#include "support/files.h"

namespace vendalune::test {
namespace {

// The rest of `https_get` needs a real HTTPS server; the update stories have one.
TEST(Https, GivesUpOnAServerThatNeverAnswers) {
  const auto silent = must(Listener::bind({"127.0.0.1", 0}));
  const std::string url = fmt::format("https://127.0.0.1:{}/", silent->local_address().port);
  EXPECT_FALSE(https_get(url, {.bytes = 100, .time = std::chrono::seconds(1)}));
}

}  // namespace
}  // namespace vendalune::test
