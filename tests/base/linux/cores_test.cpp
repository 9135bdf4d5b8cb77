/*
 * Checks that the core counts follow the affinity mask of the calling thread, by narrowing the
 * mask to one core and then restoring it.
 */
#include "base/cores.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace vendalune::test {
namespace {

/// Pins this thread to one of its cores while it lives.
class PinnedToOneCore {
 public:
  PinnedToOneCore() {
    CPU_ZERO(&all_);
    // A pid of 0 means the calling thread. The mask is kept whole, for the count and for the
    // destructor to put back.
    if (sched_getaffinity(0, sizeof all_, &all_) != 0) throw std::runtime_error("no affinity mask");
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int core = 0; core < CPU_SETSIZE; ++core) {
      if (!CPU_ISSET(core, &all_)) continue;
      // Takes the first core that is allowed, as core 0 may be outside the mask.
      CPU_SET(core, &one);
      break;
    }
    if (sched_setaffinity(0, sizeof one, &one) != 0) throw std::runtime_error("cannot pin");
  }
  PinnedToOneCore(const PinnedToOneCore&) = delete;
  PinnedToOneCore& operator=(const PinnedToOneCore&) = delete;
  ~PinnedToOneCore() { sched_setaffinity(0, sizeof all_, &all_); }

  int cores_before() const { return CPU_COUNT(&all_); }

 private:
  cpu_set_t all_;
};

TEST(CoresTest, AreThoseOfTheAffinityMask) {
  const std::size_t before = usable_cores();
  {
    const PinnedToOneCore pinned;
    EXPECT_EQ(before, static_cast<std::size_t>(pinned.cores_before()));
    EXPECT_EQ(usable_cores(), 1U);
    EXPECT_EQ(crowd_share_of_cores(), 1U);
  }
  EXPECT_EQ(usable_cores(), before);
}

}  // namespace
}  // namespace vendalune::test
