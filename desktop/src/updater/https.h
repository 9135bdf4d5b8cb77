#pragma once

#include <chrono>
#include <string>

#include "base/result.h"

namespace vendalune {

struct FetchLimits {
  std::size_t bytes = 0;
  /// For all of it: connecting, redirects and the body.
  std::chrono::seconds time{};
};

/// The body of a 200 reply to a GET; every other outcome is a fault. Certificates are always verified, and neither
/// the address nor a redirect may leave HTTPS. Blocks; safe on any thread. Each operating system has its own version.
Result<std::string> https_get(const std::string& url, FetchLimits limits);

}  // namespace vendalune
