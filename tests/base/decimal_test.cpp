/*
 * Exercises arithmetic on whole numbers held as decimal strings, whose size no machine integer
 * limits. decimal_digits brings digits of any script to plain ones without leading zeros; the
 * other functions compare, step, subtract, convert and look for gaps.
 */
#include "dvn/base/decimal.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dvn::base {
namespace {

TEST(DecimalDigits, ValueOfAnyScript) {
  EXPECT_EQ(decimal_digits("007"), "7");
  EXPECT_EQ(decimal_digits("000"), "0");
  EXPECT_EQ(decimal_digits(""), "0");
  EXPECT_EQ(decimal_digits("１２"), "12");
  EXPECT_EQ(decimal_digits("\u0663\u0660"), "30");  // Arabic-Indic digits
}

TEST(DecimalArithmetic, OrderIncrementAndSubtractBeyondSixtyFourBits) {
  const std::string big = "99999999999999999999999";  // more than 2^64
  // Compared as plain text, "9" would come after "10"; the value has to decide.
  EXPECT_TRUE(decimal_less("9", "10"));
  EXPECT_FALSE(decimal_less("10", "9"));
  EXPECT_FALSE(decimal_less("7", "7"));
  EXPECT_TRUE(decimal_less("18446744073709551616", big));

  EXPECT_EQ(decimal_increment("0"), "1");
  EXPECT_EQ(decimal_increment("199"), "200");
  // The carry runs through every digit and adds a new one in front; the subtraction below takes
  // the same way back.
  EXPECT_EQ(decimal_increment(big), "100000000000000000000000");

  EXPECT_EQ(decimal_subtract("1000", "1"), "999");
  EXPECT_EQ(decimal_subtract("5", "5"), "0");
  EXPECT_EQ(decimal_subtract(big, "99999999999999999999998"), "1");
  EXPECT_EQ(decimal_subtract("100000000000000000000000", "1"), big);
  EXPECT_THROW(decimal_subtract("9", "10"), std::invalid_argument);
}

TEST(DecimalArithmetic, SmallValues) {
  EXPECT_EQ(small_decimal_value("12"), 12);
  EXPECT_EQ(small_decimal_value("０３"), 3);
  EXPECT_EQ(small_decimal_value(""), 0);
  EXPECT_EQ(small_decimal_value("999999999"), 999999999);
  // Ten digits are refused by length, though this value would fit in 32 bits.
  EXPECT_THROW(small_decimal_value("1234567890"), std::invalid_argument);
}

TEST(DecimalGaps, ListsAcrossGapsUpToTheLimitAndCountsAll) {
  struct Case {
    std::vector<std::string> numbers;
    std::size_t limit;
    std::vector<std::string> first;
    std::string total;
  };
  // In 1, 4, 4, 8 the numbers 2, 3, 5, 6 and 7 are missing: the total is 5, and the limit of 3
  // keeps 2, 3 and 5. The last total is far too large to be counted one by one.
  const std::vector<Case> cases = {
      {{}, 10, {}, "0"},
      {{"5", "５", "005"}, 10, {}, "0"},  // one value written three ways
      {{"11", "9"}, 10, {"10"}, "1"},
      {{"998", "1001"}, 10, {"999", "1000"}, "2"},
      {{"1", "4", "4", "8"}, 3, {"2", "3", "5"}, "5"},
      {{"1", "100"}, 0, {}, "98"},
      {{"1", "1000000000000000000000000000000"}, 2, {"2", "3"}, "999999999999999999999999999998"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers));
    const DecimalGaps gaps = decimal_gaps(c.numbers, c.limit);
    EXPECT_EQ(gaps.first, c.first);
    EXPECT_EQ(gaps.total, c.total);
  }
}

}  // namespace
}  // namespace dvn::base
