/*
 * Checks that the core counts follow the affinity mask of the process, by narrowing it to one core
 * and then restoring it.
 */
#include "base/cores.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace vendalune::test {
namespace {

/// Pins this process to one of its cores while it lives.
class PinnedToOneCore {
 public:
  PinnedToOneCore() {
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &all_, &system)) throw std::runtime_error("no affinity mask");
    // Keeps the lowest set bit alone: for a mask of binary 1100, ~all_ + 1 ends in 0100, and the
    // two share just 0100.
    if (!SetProcessAffinityMask(GetCurrentProcess(), all_ & (~all_ + 1))) throw std::runtime_error("cannot pin");
  }
  PinnedToOneCore(const PinnedToOneCore&) = delete;
  PinnedToOneCore& operator=(const PinnedToOneCore&) = delete;
  // Without this, later tests in the process would stay on one core.
  ~PinnedToOneCore() { SetProcessAffinityMask(GetCurrentProcess(), all_); }

 private:
  DWORD_PTR all_ = 0;
};

TEST(CoresTest, AreThoseOfTheAffinityMask) {
  const std::size_t before = usable_cores();
  {
    const PinnedToOneCore pinned;
    EXPECT_EQ(usable_cores(), 1U);
    EXPECT_EQ(crowd_share_of_cores(), 1U);
  }
  EXPECT_EQ(usable_cores(), before);
}

}  // namespace
}  // namespace vendalune::test
