#include "rooms/natural_order.h"

#include <gmock/gmock.h>

namespace vendalune {
namespace {

TEST(NaturalOrder, RanksEveryPairOfNames) {
  const std::vector<std::string> ascending = {
      "", "0", "00",
      // Equal values: the shorter run wins before anything after it is looked at.
      "1z", "01a", "01b", "7", "07", "007", "9", "10", "101",
      // Too long for any integer.
      std::string(20, '9'), "1" + std::string(20, '0'),
      // A digit comes before every other character, and a capital counts as its lower case.
      " 9", "-", "_1", "A", "a", "A1", "A-", "ab", "b2", "B10", "iz", "İa", "j", "Room", "room", "Room 2", "Room 10",
      "é2", "É10", "٣"};

  for (std::size_t a = 0; a < ascending.size(); ++a) {
    for (std::size_t b = 0; b < ascending.size(); ++b) {
      EXPECT_TRUE(natural_compare(ascending[a], ascending[b]) == (a <=> b)) << ascending[a] << " and " << ascending[b];
    }
  }
}

}  // namespace
}  // namespace vendalune
