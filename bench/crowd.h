// Many phones at once, each from an address of its own and signed in, and a way to start a server that may use only
// a few cores. Only the benchmark's main thread uses it.
#pragma once

#include <sched.h>

#include <string_view>
#include <vector>

#include "support/client.h"

namespace vendalune::bench {

inline constexpr int PHONES = 64;

struct Throughput {
  double per_second = 0;
  int failed = 0;
};

/// Every phone sends `target` again and again, each as soon as its last reply came, for three seconds.
Throughput many_phones(const test::Client& signed_in, std::string_view target);

/// The cores that the calling thread may use.
std::vector<int> usable_cores();

/// While it lives, the calling thread, and the threads and processes that it starts, may use only `cores`.
class OnlyOn {
 public:
  explicit OnlyOn(const std::vector<int>& cores);
  OnlyOn(const OnlyOn&) = delete;
  OnlyOn& operator=(const OnlyOn&) = delete;
  ~OnlyOn();

 private:
  cpu_set_t before_{};
};

}  // namespace vendalune::bench
