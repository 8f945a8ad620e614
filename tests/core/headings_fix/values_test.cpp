/*
 * Pins how loosely typed profile values become the numbers and words used for formatting. num
 * turns JSON into a Number that remembers whether it is whole or real, num_str prints such a value
 * with a unit, align maps words to an alignment, and line combines a rule with a value. Unusable
 * input ends as nullopt, a fallback, both, or an empty LineSpacing.
 */
#include "dvn/core/headings_fix/values.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "dvn/base/json.hpp"

namespace dvn::headings_fix {
namespace {

using base::Json;
using profile::LevelSpec;

TEST(Num, ReadsNumbersAndNumericTextKeepingTheKind) {
  struct Case {
    Json value;
    std::optional<Number> expected;
  };
  // Text loses the characters that cannot belong to a number, so 20磅 becomes 20. What remains must
  // still parse: 1.2.3 and 5- do not, and give nullopt. Booleans and arrays are not converted.
  const Case cases[] = {
      {"20磅", Number::integer(20)},
      {"２０磅", Number::integer(20)},
      {"2字符", Number::integer(2)},
      {"1.5", Number::real(1.5)},
      {"2.0", Number::integer(2)},  // text: an integral result is an integer
      {2.0, Number::real(2.0)},     // a number stays as it is
      {24, Number::integer(24)},
      {-0.5, Number::real(-0.5)},
      {"-0.5cm", Number::real(-0.5)},
      {"2e5", Number::integer(25)},  // the letter is deleted, not read as an exponent
      {"-0", Number::integer(0)},
      {"小四", std::nullopt},
      {"1.2.3", std::nullopt},
      {"", std::nullopt},
      {"5-", std::nullopt},
      {nullptr, std::nullopt},
      {true, std::nullopt},
      {Json::array({2}), std::nullopt},
      // Integers are taken exactly; integral text beyond 64 bits stays a
      // float.
      {std::numeric_limits<std::int64_t>::max(),
       Number::integer(std::numeric_limits<std::int64_t>::max())},
      {"1" + std::string(20, '0'), Number::real(1e20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(num(c.value), c.expected);
  }
  EXPECT_EQ(num(nullptr), std::nullopt);
  const Json bad = "abc";
  // The fallback is returned both for text without a number and for a null pointer.
  EXPECT_EQ(num(&bad, Number::integer(0)), Number::integer(0));
  EXPECT_EQ(num(nullptr, Number::real(1.5)), Number::real(1.5));
}

TEST(Num, NumbersShowTheirKindAndTruncateTowardZero) {
  EXPECT_EQ(Number::integer(12).text(), "12");
  EXPECT_EQ(Number::real(12.0).text(), "12.0");
  EXPECT_EQ(Number::real(0.5).text(), "0.5");
  EXPECT_EQ(Number::real(20.7).truncated(), 20);
  EXPECT_EQ(Number::real(-20.7).truncated(), -20);
  // 1e300 is beyond a 64-bit integer, so there is no truncated value to return.
  EXPECT_EQ(Number::real(1e300).truncated(), std::nullopt);
  EXPECT_TRUE(Number::integer(2).is_integer());
  EXPECT_FALSE(Number::real(2).is_integer());
}

TEST(NumStr, PercentGForm) {
  struct Case {
    Json value;
    const char* suffix;
    const char* expected;
  };
  // Six significant digits are kept, so 1234567 prints as 1.23457e+06, and 2.0 prints as 2, where
  // Number::text would keep the .0. A unit already in the text is not doubled by the suffix: 20磅
  // stays 20磅.
  const Case cases[] = {
      {2, "", "2"},
      {2.0, "", "2"},
      {1.5, "字符", "1.5字符"},
      {"abc", "", "0"},
      {1234567, "", "1.23457e+06"},
      {0.00001, "磅", "1e-05磅"},
      {"20磅", "磅", "20磅"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(num_str(&c.value, c.suffix), c.expected);
  }
  EXPECT_EQ(num_str(nullptr), "0");
  EXPECT_EQ(num_str(nullptr, "字符", Number::real(2.5)), "2.5字符");
}

TEST(Align, TableAndDefault) {
  struct Case {
    Json value;
    std::string_view expected;
  };
  // Words match whole and exactly: 居中对齐, Center and a leading space all miss the table and fall to
  // both.
  const Case cases[] = {
      {"center", "center"}, {"居中", "center"},   {"both", "both"},   {"两端", "both"},
      {"justify", "both"},  {"left", "left"},     {"左", "left"},     {"right", "right"},
      {"右", "right"},      {"居中对齐", "both"}, {"Center", "both"}, {" left", "both"},
      {nullptr, "both"},    {1, "both"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(align(&c.value), c.expected);
  }
  // The cast makes this a null pointer to Json, distinct from the JSON null in the table.
  EXPECT_EQ(align(static_cast<const Json*>(nullptr)), "both");
  // The newer names of left and right (LibreOffice writes them), as the
  // text is read (thesis/alignment.hpp).
  const Json start = "start";
  EXPECT_EQ(align(&start), "left");
}

TEST(Line, RulesAndValues) {
  struct Case {
    const char* spec;
    LineSpacing expected;
  };
  // For exact and atLeast the value is cut to whole points and multiplied by 20, since w:line then
  // counts twentieths of a point: 20.5 becomes 20, then 400, while 0.5 becomes 0 and gives no
  // spacing. For auto and single the value is kept unscaled, and single is stored as auto. Without
  // a rule, or with null, exact applies, so 22 gives 440.
  const Case cases[] = {
      {R"({"line_rule": "exact", "line_val": "20"})", {"exact", 400}},
      {R"({"line_rule": "exact", "line_val": 20.5})", {"exact", 400}},  // whole points first
      {R"({"line_rule": "atLeast", "line_val": "18磅"})", {"atLeast", 360}},
      {R"({"line_rule": "auto", "line_val": 360})", {"auto", 360}},
      {R"({"line_rule": "single", "line_val": 240})", {"auto", 240}},
      {R"({"line_rule": "single"})", {}},
      {R"({"line_val": 22})", {"exact", 440}},
      {R"({"line_rule": null, "line_val": 22})", {"exact", 440}},
      {R"({"line_val": 0})", {}},
      {R"({"line_rule": "multiple", "line_val": 1.5})", {}},
      {R"({"line_rule": "atleast", "line_val": 18})", {}},  // rules compare exactly
      {R"({"line_rule": 1, "line_val": 18})", {}},
      {R"({"line_rule": "exact", "line_val": "小四"})", {}},
      {"{}", {}},
      // A line of no height, or less, asks for no line spacing.
      {R"({"line_rule": "exact", "line_val": "0"})", {}},
      {R"({"line_rule": "exact", "line_val": 0.5})", {}},
      {R"({"line_rule": "atLeast", "line_val": -12})", {}},
      {R"({"line_rule": "auto", "line_val": 0.9})", {}},
      {R"({"line_val": 0.5})", {}},
      {R"({"line_val": "-20磅"})", {}},
      // Beyond what w:line can hold.
      {R"({"line_rule": "exact", "line_val": 1e18})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(line(LevelSpec(base::parse_json(c.spec))), c.expected);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
