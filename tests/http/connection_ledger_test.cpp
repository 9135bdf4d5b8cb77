#include "http/connection_ledger.h"

#include <gtest/gtest.h>

namespace vendalune::test {
namespace {

struct Peer : ConnectionLedger::Member {
  explicit Peer(Side side) : Member(side) {}
  void give_up() override { given_up = true; }
  bool given_up = false;
};

TEST(ConnectionLedgerTest, TheCrowdCannotTakeThePcsShareAndIsGivenUpFirst) {
  ConnectionLedger ledger(Shares(4, 3, 3), Shares(100, 100, 50));
  std::array<Peer, 4> crowd{Peer(Side::Crowd), Peer(Side::Crowd), Peer(Side::Crowd), Peer(Side::Crowd)};
  for (int index = 0; index < 3; ++index) ASSERT_TRUE(ledger.admit(crowd[index]));
  ledger.mark_idle(crowd[1], true);
  ledger.mark_idle(crowd[0], true);

  EXPECT_TRUE(ledger.admit(crowd[3])) << "over its share, the crowd makes room at its own cost";
  EXPECT_TRUE(crowd[1].given_up) << "the one that has waited longest";
  EXPECT_FALSE(crowd[0].given_up);

  Peer first(Side::ThisPc);
  Peer second(Side::ThisPc);
  EXPECT_TRUE(ledger.admit(first)) << "the PC's own slot";
  EXPECT_TRUE(ledger.admit(second)) << "the whole is full, and the crowd goes first";
  EXPECT_TRUE(crowd[0].given_up);

  Peer late(Side::Crowd);
  EXPECT_FALSE(ledger.admit(late)) << "a connection that is busy is never given up";
  EXPECT_FALSE(crowd[2].given_up || crowd[3].given_up || first.given_up || second.given_up);
  EXPECT_EQ(ledger.connections().used(), 4);

  ledger.leave(crowd[2]);
  EXPECT_TRUE(ledger.admit(late));
}

TEST(ConnectionLedgerTest, UnfinishedHeadsOfTheCrowdHoldAtMostTheirShare) {
  ConnectionLedger ledger(Shares(10, 10, 10), Shares(100, 100, 50));
  Peer quiet(Side::Crowd);
  Peer first(Side::Crowd);
  Peer second(Side::Crowd);
  Peer pc(Side::ThisPc);
  for (Peer* peer : {&quiet, &first, &second, &pc}) {
    ASSERT_TRUE(ledger.admit(*peer));
    ledger.mark_idle(*peer, true);
  }

  EXPECT_TRUE(ledger.hold_head(first, 30));
  EXPECT_TRUE(ledger.hold_head(second, 20));
  EXPECT_TRUE(ledger.hold_head(second, 30));
  EXPECT_TRUE(first.given_up) << "the oldest head, not the oldest connection, which holds nothing";
  EXPECT_FALSE(quiet.given_up);
  EXPECT_EQ(ledger.head_bytes().used(Side::Crowd), 30);

  EXPECT_TRUE(ledger.hold_head(pc, 70));
  EXPECT_TRUE(ledger.hold_head(pc, 80)) << "the crowd's head goes for the PC's";
  EXPECT_TRUE(second.given_up);
  EXPECT_TRUE(ledger.hold_head(pc, 10));
  EXPECT_EQ(ledger.head_bytes().used(), 10);
  EXPECT_FALSE(ledger.hold_head(first, 1)) << "given up";

  ledger.leave(pc);
  EXPECT_EQ(ledger.head_bytes().used(), 0);
  EXPECT_EQ(ledger.connections().used(), 1);
}

}  // namespace
}  // namespace vendalune::test
