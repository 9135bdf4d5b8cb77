#include "base/cores.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <thread>

namespace vendalune {

std::size_t usable_cores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  // A process of one processor group sees its own mask; one spread over several groups is told 0.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace vendalune
