/*
 * Checks that JSON survives reading and writing unchanged, down to key order and number format,
 * and that unfit input is refused.
 */
#include "base/json.h"

#include <gtest/gtest.h>

namespace vendalune::test {
namespace {

TEST(JsonTest, WritesBackWhatItRead) {
  for (const char* text : {R"({"z":1,"a":[true,null,{}],"m":"한\"\\\n\u0001"})", "[3.8,12.5,0.1,20.0,-7,7.7,8.875]",
                           "18446744073709551615"}) {
    EXPECT_EQ(write_json(parse_json(text).value()), text);
  }
}

TEST(JsonTest, EveryAmountWithThreeDecimalsComesBackAsWritten) {
  // Covers 0.001 to 99.999 in steps of a thousandth.
  for (int thousandths = 1; thousandths < 100'000; ++thousandths) {
    const std::string text = write_json(thousandths / 1000.0);
    ASSERT_EQ(write_json(parse_json(text).value()), text);
  }
}

TEST(JsonTest, Indents) {
  EXPECT_EQ(write_json_indented(parse_json(R"({"a":[1,[]],"b":{}})").value()),
            "{\n  \"a\": [\n    1,\n    []\n  ],\n  \"b\": {}\n}");
}

TEST(JsonTest, RefusesWhatCannotBeCarried) {
  const std::string too_deep = std::string(129, '[') + std::string(129, ']');
  // Besides empty and trailing text: a number too large for a double, a byte that is not UTF-8,
  // half a surrogate pair, and 129 nested arrays.
  for (const std::string_view text :
       std::initializer_list<std::string_view>{"", "{} x", "[1e400]", "\"\xFF\"", R"("\ud800")", too_deep}) {
    EXPECT_FALSE(parse_json(text)) << text;
  }
  // One above the largest signed 64-bit value: it parses, but does not fit.
  EXPECT_FALSE(as_integer(parse_json("9223372036854775808").value()));
  EXPECT_FALSE(as_integer(parse_json("2.0").value()));
}

}  // namespace
}  // namespace vendalune::test
