/*
 * Loads one server from many threads at once, and narrows the cores of the calling thread for as
 * long as a guard lives. The phones share one deadline and two atomic counters, which are read
 * once all of them have ended. The core list is the calling thread's own affinity mask, so it is
 * shorter while a guard is alive.
 */
#include "crowd.h"

#include <fmt/core.h>

#include <atomic>
#include <chrono>
#include <future>
#include <system_error>

namespace vendalune::bench {
namespace {

constexpr std::chrono::seconds PHONES_TIME(3);

cpu_set_t cores_of_this_thread() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) throw std::system_error(errno, std::generic_category());
  return cores;
}

void set_cores_of_this_thread(const cpu_set_t& cores) {
  if (sched_setaffinity(0, sizeof cores, &cores) != 0) throw std::system_error(errno, std::generic_category());
}

}  // namespace

Throughput many_phones(const test::Client& signed_in, std::string_view target) {
  std::atomic<int> replies = 0;
  std::atomic<int> failed = 0;
  const auto deadline = std::chrono::steady_clock::now() + PHONES_TIME;
  const auto phone = [&](int index) {
    const test::Client client = signed_in.from_loopback(fmt::format("127.0.0.{}", 2 + index));
    while (std::chrono::steady_clock::now() < deadline) {
      try {
        ++(client.get(target).status == 200 ? replies : failed);
      } catch (const std::exception&) {
        ++failed;
      }
    }
  };
  std::vector<std::future<void>> phones;
  for (int index = 0; index < PHONES; ++index) phones.push_back(std::async(std::launch::async, phone, index));
  // Waits for each phone, and rethrows what it threw outside its loop, such as a failure to make
  // its client.
  for (auto& running : phones) running.get();
  return {.per_second = replies / std::chrono::duration<double>(PHONES_TIME).count(), .failed = failed};
}

std::vector<int> usable_cores() {
  const cpu_set_t set = cores_of_this_thread();
  std::vector<int> cores;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &set)) cores.push_back(core);
  }
  return cores;
}

// The old mask is saved before the new one is set. If setting throws, the destructor does not run,
// and the thread keeps its old mask.
OnlyOn::OnlyOn(const std::vector<int>& cores) : before_(cores_of_this_thread()) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int core : cores) CPU_SET(core, &set);
  set_cores_of_this_thread(set);
}

OnlyOn::~OnlyOn() {
  // Calls the system directly, since an exception from set_cores_of_this_thread would end the
  // program if it left a destructor.
  sched_setaffinity(0, sizeof before_, &before_);
}

}  // namespace vendalune::bench
