/*
 * Checks how a fixed number of bytes is shared out among request bodies, between the PC and the
 * crowd of other addresses and between large and small bodies. A share holds its bytes for as long
 * as it lives, so the tests keep shares in a vector and drop them to make room. With 32 MiB either
 * side may hold 24, large bodies of one side 18, and large bodies of one crowd address 4.5. A body
 * that does not fit can queue as a waiter, which is granted its share later.
 */
#include "http/body_room.h"

#include <gtest/gtest.h>

#include <vector>

namespace vendalune::test {
namespace {

constexpr std::size_t MIB = 1 << 20;
constexpr const char* PC = "127.0.0.1";

/// Takes bodies of `bytes` for `address` until one does not fit, and gives how many did.
int fill(BodyRoom& room, std::vector<BodyRoom::Share>& held, const char* address, std::size_t bytes) {
  int taken = 0;
  // Ends at the first refusal. Moving the share into `held` keeps its bytes taken after this
  // returns.
  while (auto share = room.try_take(address, bytes)) {
    held.push_back(std::move(*share));
    ++taken;
  }
  return taken;
}

TEST(BodyRoomTest, OnePhonesUploadsLeaveRoomForOtherPhonesAndForThePc) {
  BodyRoom room(32 * MIB);
  std::vector<BodyRoom::Share> held;
  EXPECT_EQ(fill(room, held, "127.0.0.2", MIB), 4)
      << "a quarter of the crowd's 24 MiB, of which large ones leave a quarter";
  // The share is a temporary that ends with its line, so these checks do not add up.
  EXPECT_TRUE(room.try_take("127.0.0.2", 64 << 10)) << "its own small body";
  EXPECT_TRUE(room.try_take("127.0.0.3", 45)) << "another phone's small body";
  EXPECT_TRUE(room.try_take("127.0.0.3", MIB)) << "and a large one";
  EXPECT_TRUE(room.try_take(PC, MIB));

  // Small bodies of one address take no more than a quarter of the crowd's part either.
  BodyRoom before_sign_in(MIB);
  std::vector<BodyRoom::Share> sign_ins;
  // The crowd's part of 1 MiB is 768 KiB, and a quarter of that is 192 KiB, or 24 bodies of 8 KiB.
  EXPECT_EQ(fill(before_sign_in, sign_ins, "127.0.0.2", 8 << 10), 24);
  EXPECT_TRUE(before_sign_in.try_take("127.0.0.3", 100));
}

TEST(BodyRoomTest, EachSideLeavesTheOtherAQuarterAndLargeBodiesLeaveSmallOnesAQuarterOfEach) {
  BodyRoom room(32 * MIB);
  std::vector<BodyRoom::Share> held;
  int crowd = 0;
  // The first four addresses take 4 MiB each, the fifth the remaining 2, and the sixth nothing.
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6"}) {
    crowd += fill(room, held, address, MIB);
  }
  EXPECT_EQ(crowd, 18) << "three quarters of the crowd's three quarters";
  // Large bodies of both sides together may hold 24 MiB, and the crowd has 18 of them.
  EXPECT_EQ(fill(room, held, PC, MIB), 6) << "large bodies leave a quarter of the whole to small ones";
  EXPECT_EQ(fill(room, held, "10.0.0.7", 64 << 10), 6 * 16) << "the crowd's small ones fill its part";
  // 32 MiB less the crowd's 24 and the PC's 6 leaves 2, which is 32 bodies of 64 KiB.
  EXPECT_EQ(fill(room, held, PC, 64 << 10), 2 * 16) << "and the PC's what is left";
  EXPECT_EQ(room.used(), 32 * MIB);

  held.clear();
  EXPECT_EQ(fill(room, held, PC, MIB), 18) << "the PC alone takes no more than the crowd could";
  EXPECT_EQ(fill(room, held, "10.0.0.1", MIB), 4) << "so phones find room whatever a program on the PC does";
}

TEST(BodyRoomTest, WaitersAreGrantedInTurnAsRoomComesBack) {
  BodyRoom room(32 * MIB);
  std::vector<BodyRoom::Share> held;
  ASSERT_EQ(fill(room, held, PC, MIB), 18);
  std::vector<int> granted;
  // The PC is at its 18 MiB for large bodies, so all four have to wait.
  BodyRoom::Waiter first(room, PC, 2 * MIB, [&] { granted.push_back(1); });
  BodyRoom::Waiter second(room, PC, MIB, [&] { granted.push_back(2); });
  auto gone = std::make_unique<BodyRoom::Waiter>(room, PC, MIB, [&] { granted.push_back(3); });
  BodyRoom::Waiter fourth(room, PC, MIB, [&] { granted.push_back(4); });
  gone.reset();

  held.pop_back();
  EXPECT_EQ(granted, std::vector{2}) << "one that fits passes one that does not yet";
  // Back to 17 MiB in use: the first still needs 2, so the fourth gets the free one.
  held.pop_back();
  EXPECT_EQ(granted, (std::vector{2, 4})) << "the one that left the line is not served";
  held.pop_back();
  // Only two returned bodies in a row bring the use down to 16, where the first fits.
  held.pop_back();
  EXPECT_EQ(granted, (std::vector{2, 4, 1}));
  EXPECT_EQ(room.used(), 18 * MIB);

  {
    // Counts as 4.5 MiB and fits beside the 18. Its share was never taken out, so it goes back
    // with the waiter; otherwise the next figure would be 8.5.
    BodyRoom::Waiter unclaimed(room, "10.0.0.1", 100 * MIB, [] {});
  }
  held.clear();
  EXPECT_EQ(room.used(), 4 * MIB) << "the shares granted to the waiters are still held";
  std::optional<BodyRoom::Share> share = second.take_share();
  ASSERT_TRUE(share);
  // A share can be taken out once. After that its holder, not the waiter, decides when the bytes
  // go back.
  EXPECT_FALSE(second.take_share());
  share.reset();
  EXPECT_EQ(room.used(), 3 * MIB);
}

TEST(BodyRoomTest, ABodyLargerThanTheRulesAllowCountsAsTheLargestThatTheyDo) {
  BodyRoom room(32 * MIB);
  // Without this cap a body of 100 MiB could never be granted and would wait for good.
  EXPECT_EQ(room.counted(PC, 100 * MIB), 18 * MIB);
  EXPECT_EQ(room.counted("10.0.0.1", 100 * MIB), 4.5 * MIB);
  EXPECT_EQ(room.counted("10.0.0.1", 1000), 1000);
  const auto share = room.try_take("10.0.0.1", 100 * MIB);
  ASSERT_TRUE(share);
  EXPECT_EQ(room.used_by("10.0.0.1"), 4.5 * MIB);
}

}  // namespace
}  // namespace vendalune::test
