/*
 * Checks which connections are admitted and which are given up for them when a limit is reached.
 * The ledger counts connections and the bytes of unfinished request heads, both for the whole, for
 * the PC and for the crowd of other addresses. A member must be admitted first; marking it as
 * waiting then makes it a candidate to be given up, with its place in line set by when it was
 * marked. Addresses with a session have room that other addresses and the PC cannot take.
 */
#include "http/connection_ledger.h"

#include <gtest/gtest.h>

#include <list>

namespace vendalune::test {
namespace {

// Records that the ledger has given it up and does nothing else: the ledger takes it off its
// counts without a call of leave().
struct Peer : ConnectionLedger::Member {
  explicit Peer(const char* address) : Member(address) {}
  void give_up() override { given_up = true; }
  bool given_up = false;
};

TEST(ConnectionLedgerTest, TheCrowdCannotTakeThePcsShareAndIsGivenUpFirst) {
  // Four connections in all, at most three for the PC and three for the crowd. The last number is
  // the limit for one address.
  ConnectionLedger ledger(Shares(4, 3, 3), Shares(100, 100, 50), 4);
  std::array<Peer, 4> crowd{Peer("127.0.0.2"), Peer("127.0.0.2"), Peer("127.0.0.2"), Peer("127.0.0.2")};
  for (int index = 0; index < 3; ++index) ASSERT_TRUE(ledger.admit(crowd[index]));
  // Marked before crowd[0], so it has waited longer although it was admitted later. crowd[2] is
  // never marked and counts as busy.
  ledger.mark_waiting(crowd[1], ConnectionLedger::Waiting::ForHead);
  ledger.mark_waiting(crowd[0], ConnectionLedger::Waiting::ForHead);

  EXPECT_TRUE(ledger.admit(crowd[3])) << "over its share, the crowd makes room at its own cost";
  EXPECT_TRUE(crowd[1].given_up) << "the one that has waited longest";
  EXPECT_FALSE(crowd[0].given_up);

  Peer first("127.0.0.1");
  Peer second("127.0.0.1");
  EXPECT_TRUE(ledger.admit(first)) << "the PC's own slot";
  EXPECT_TRUE(ledger.admit(second)) << "the whole is full, and the crowd goes first";
  EXPECT_TRUE(crowd[0].given_up);

  // The four places are now held by crowd[2], crowd[3] and the PC's two, none of them waiting.
  Peer late("127.0.0.2");
  EXPECT_FALSE(ledger.admit(late)) << "a connection that is busy is never given up";
  EXPECT_FALSE(crowd[2].given_up || crowd[3].given_up || first.given_up || second.given_up);
  EXPECT_EQ(ledger.connections().used(), 4);

  ledger.leave(crowd[2]);
  EXPECT_TRUE(ledger.admit(late));
}

TEST(ConnectionLedgerTest, UnfinishedHeadsOfTheCrowdHoldAtMostTheirShare) {
  // Heads may hold 100 bytes in all, the crowd's no more than 50 of them.
  ConnectionLedger ledger(Shares(10, 10, 10), Shares(100, 100, 50), 10);
  Peer quiet("127.0.0.2");
  Peer first("127.0.0.2");
  Peer second("127.0.0.2");
  Peer pc("127.0.0.1");
  for (Peer* peer : {&quiet, &first, &second, &pc}) {
    ASSERT_TRUE(ledger.admit(*peer));
    ledger.mark_waiting(*peer, ConnectionLedger::Waiting::ForHead);
  }

  EXPECT_TRUE(ledger.hold_head(first, 30));
  EXPECT_TRUE(ledger.hold_head(second, 20));
  // The figure replaces the 20 and is not added to it. With 30 held by `first` that makes 60,
  // which is over the crowd's 50.
  EXPECT_TRUE(ledger.hold_head(second, 30));
  EXPECT_TRUE(first.given_up) << "the oldest head, not the oldest connection, which holds nothing";
  EXPECT_FALSE(quiet.given_up);
  EXPECT_EQ(ledger.head_bytes().used(Side::Crowd), 30);

  // 70 and the crowd's 30 fill the 100 exactly, so nobody has to go until the next line asks for
  // 80.
  EXPECT_TRUE(ledger.hold_head(pc, 70));
  EXPECT_TRUE(ledger.hold_head(pc, 80)) << "the crowd's head goes for the PC's";
  EXPECT_TRUE(second.given_up);
  // A smaller figure gives bytes back.
  EXPECT_TRUE(ledger.hold_head(pc, 10));
  EXPECT_EQ(ledger.head_bytes().used(), 10);
  EXPECT_FALSE(ledger.hold_head(first, 1)) << "given up";

  ledger.leave(pc);
  EXPECT_EQ(ledger.head_bytes().used(), 0);
  // The one left is `quiet`, which never held a byte and so was never in the way.
  EXPECT_EQ(ledger.connections().used(), 1);
}

TEST(ConnectionLedgerTest, TheAddressThatHoldsTheMostGivesUpAndALonePhoneNeverDoes) {
  ConnectionLedger ledger(Shares(6, 6, 6), Shares(100, 100, 100), 4);
  std::list<Peer> peers;
  // Gives nullptr on a refusal. The list keeps the peers in place, so pointers to earlier ones
  // stay valid as it grows.
  const auto connect = [&](const char* address, bool idle = true) -> Peer* {
    Peer& peer = peers.emplace_back(address);
    if (!ledger.admit(peer)) return nullptr;
    ledger.mark_waiting(peer, idle ? ConnectionLedger::Waiting::ForHead : ConnectionLedger::Waiting::No);
    return &peer;
  };
  // The phone is marked first and so waits longest of all. It is spared because its address holds
  // just one connection.
  Peer* phone = connect("192.168.1.50");
  Peer* older = connect("10.0.0.2");
  Peer* oldest = connect("10.0.0.1");
  connect("10.0.0.1");
  connect("10.0.0.1");
  connect("10.0.0.2");
  ASSERT_EQ(ledger.connections().used(), 6);

  ASSERT_TRUE(connect("10.0.0.3", false));
  EXPECT_TRUE(oldest->given_up) << "the longest waiting of the address that holds the most";
  EXPECT_EQ(connect("10.0.0.3"), nullptr) << "2 and 2 hold no more than 10.0.0.3 would";
  ASSERT_TRUE(connect("10.0.0.1"));
  EXPECT_EQ(ledger.connections_of("10.0.0.1"), 2) << "but an address may replace its own";
  ASSERT_TRUE(connect("127.0.0.1")) << "the PC is served before any crowd";
  EXPECT_TRUE(older->given_up) << "of equals, the one whose connection has waited longest";
  ASSERT_TRUE(connect("192.168.1.51"));
  EXPECT_EQ(ledger.connections_of("10.0.0.1"), 1);
  EXPECT_EQ(connect("192.168.1.52"), nullptr) << "every address holds one";
  EXPECT_FALSE(phone->given_up);

  ConnectionLedger crowded(Shares(8, 8, 8), Shares(100, 100, 100), 2);
  Peer first("10.0.0.9");
  Peer second("10.0.0.9");
  Peer third("10.0.0.9");
  // Neither is marked as waiting, so the third cannot replace one of its own address.
  EXPECT_TRUE(crowded.admit(first) && crowded.admit(second));
  EXPECT_FALSE(crowded.admit(third)) << "no one address holds more than its share";
}

TEST(ConnectionLedgerTest, AnAddressWithALiveSessionKeepsRoomForABrowsersConnections) {
  using enum ConnectionLedger::Waiting;
  ConnectionLedger ledger(Shares(10, 8, 8), Shares(100, 100, 100), 8);
  std::list<Peer> peers;
  const auto connect = [&](const char* address, ConnectionLedger::Waiting waiting, bool session = false) -> Peer* {
    Peer& peer = peers.emplace_back(address);
    if (!ledger.admit(peer, session)) return nullptr;
    ledger.mark_waiting(peer, waiting);
    return &peer;
  };
  const char* phone = "192.168.1.50";
  std::vector<Peer*> phones;
  for (int index = 0; index < 3; ++index) phones.push_back(connect(phone, ForHead, true));
  std::vector<Peer*> bodies;
  for (int index = 0; index < 4; ++index) bodies.push_back(connect("10.0.0.1", ForBody));
  Peer* head = connect("10.0.0.2", ForHead);
  ASSERT_EQ(ledger.connections().used(Side::Crowd), 8);

  EXPECT_EQ(connect("10.0.0.3", ForHead), nullptr) << "only the phone holds more, and it keeps its room";
  for (int index = 3; index < 6; ++index) {
    phones.push_back(connect(phone, ForHead, true));
    ASSERT_NE(phones.back(), nullptr) << "its new ones take the crowd's, which waits for a body";
    EXPECT_TRUE(bodies.at(index - 3)->given_up) << "of the address that holds the most, the one waiting longest";
  }
  EXPECT_FALSE(bodies[3]->given_up || head->given_up);
  // The seventh goes over the room of six, so the phone's own oldest makes way and the count stays
  // at six.
  ASSERT_NE(connect(phone, ForHead, true), nullptr);
  EXPECT_TRUE(phones[0]->given_up) << "beyond the room of a browser, it replaces its own";
  EXPECT_EQ(ledger.connections_of(phone), 6);

  // The crowd holds eight of the ten places, so two of these are free and the third costs the
  // head.
  ASSERT_NE(connect("127.0.0.1", No), nullptr);
  ASSERT_NE(connect("127.0.0.1", No), nullptr);
  ASSERT_NE(connect("127.0.0.1", No), nullptr) << "the PC is served before the crowd";
  EXPECT_TRUE(head->given_up);
  EXPECT_EQ(connect("127.0.0.1", No), nullptr) << "but takes neither the phone's room nor a body on its way";
  EXPECT_FALSE(bodies[3]->given_up);
  for (std::size_t index = 1; index < phones.size(); ++index) EXPECT_FALSE(phones[index]->given_up) << index;

  // An eighth of eight is one place, so the crowd without a session ends at seven. Nobody here is
  // marked as waiting, so no place can be won by giving one up.
  ConnectionLedger busy(Shares(16, 8, 8), Shares(100, 100, 100), 8);
  std::list<Peer> crowd;
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7"}) {
    ASSERT_TRUE(busy.admit(crowd.emplace_back(address)));
  }
  EXPECT_FALSE(busy.admit(crowd.emplace_back("10.0.0.8"))) << "the last eighth of the crowd's share is kept";
  EXPECT_TRUE(busy.admit(crowd.emplace_back(phone), true)) << "for the phones, whose room no busy crowd can take";

  // Twelve for the PC and three for the crowd make 15 of 16. The crowd is far below its own eight,
  // so it is the last place of the whole that is kept back here.
  ConnectionLedger beside_the_pc(Shares(16, 12, 8), Shares(100, 100, 100), 8);
  for (int index = 0; index < 12; ++index) ASSERT_TRUE(beside_the_pc.admit(crowd.emplace_back("127.0.0.1")));
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    ASSERT_TRUE(beside_the_pc.admit(crowd.emplace_back(address)));
  }
  EXPECT_FALSE(beside_the_pc.admit(crowd.emplace_back("10.0.0.4"))) << "the reserve is kept whatever the PC holds";
  EXPECT_TRUE(beside_the_pc.admit(crowd.emplace_back(phone), true));
}

}  // namespace
}  // namespace vendalune::test
