#include "shell/stack_thread.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace vendalune::test {
namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;

/// Takes about `frames` times 64 KiB of stack, which no optimiser can leave out.
int go_deep(int frames) {
  volatile char frame[64 * 1024];
  frame[0] = static_cast<char>(frames);
  frame[sizeof frame - 1] = frame[0];
  return frames == 0 ? frame[sizeof frame - 1] : go_deep(frames - 1) + frame[0] - frame[sizeof frame - 1];
}

TEST(StackThread, GivesTheWorkTheStackThatItAsksFor) {
  // Far more than a thread gets by default on either system: with that, this would crash.
  int reached = -1;
  EXPECT_TRUE(run_with_stack(64 * MIB, [&] { reached = go_deep(40 * 16); }));
  EXPECT_EQ(reached, 0);
}

TEST(StackThread, SaysWhenTheThreadCannotBeMadeOrTheWorkEndsAbnormally) {
  bool ran = false;
  const auto unmade = run_with_stack(std::size_t{1} << 50, [&] { ran = true; });
  ASSERT_FALSE(unmade);
  EXPECT_EQ(unmade.error().text, "unable to create thread with 1073741824MiB stack");
  EXPECT_FALSE(ran);

  const auto thrown = run_with_stack(8 * MIB, [] { throw std::runtime_error("no version"); });
  ASSERT_FALSE(thrown);
  EXPECT_EQ(thrown.error().text, "no version");
}

}  // namespace
}  // namespace vendalune::test
