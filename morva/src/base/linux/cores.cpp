#include "base/cores.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace vendalune {

std::size_t usable_cores() {
  // A mask large enough for any machine that the kernel supports, since a fixed cpu_set_t stops at 1,024.
  constexpr int MOST_CORES = 8192;
  const auto free_mask = [](cpu_set_t* mask) { CPU_FREE(mask); };
  const std::unique_ptr<cpu_set_t, decltype(free_mask)> mask(CPU_ALLOC(MOST_CORES), free_mask);
  const std::size_t size = CPU_ALLOC_SIZE(MOST_CORES);
  if (mask && sched_getaffinity(0, size, mask.get()) == 0) {
    return std::max(1, CPU_COUNT_S(size, mask.get()));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace vendalune
