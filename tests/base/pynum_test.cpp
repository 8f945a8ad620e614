/*
 * Checks the reading, rounding, printing and floor division of numbers against Python's results,
 * mostly with a table of inputs and expected values that one loop walks through. Text that is no
 * number must come back as an empty optional, while rounding, printing and dividing answer
 * arguments they cannot serve with exceptions. Comparisons are exact, with no tolerance, so an
 * error in the last bit fails. Since == takes -0.0 for 0.0 and finds NaN unequal to itself, signs
 * and NaN results are checked with std::signbit and std::isnan, or as printed text.
 */
#include "dvn/base/pynum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace dvn::base {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct IntCase {
  const char* text;
  // Empty both for malformed text and for a well-formed number outside the 64-bit range.
  std::optional<std::int64_t> expected;
};

TEST(PyInt, ReadsLikePythonInt) {
  // An underscore is accepted only singly and between two digits. Some literals are split in two
  // because a hex escape takes in every hex digit that follows: "\x0b1" would be one escape and
  // not a vertical tab and a 1. The smallest value comes from numeric_limits because
  // 9223372036854775808 does not fit a signed 64-bit literal, even with a minus before it.
  const IntCase cases[] = {
      {"12", 12},
      {"  -7\t", -7},
      {"+3", 3},
      {"007", 7},
      {"-0", 0},
      {"1_000", 1000},
      {"\xEF\xBC\x91\xEF\xBC\x92", 12},         // full-width "１２"
      {"\xD9\xA3", 3},                          // Arabic-Indic three
      {"\xF0\x9D\x9F\x8E\xF0\x9D\x9F\x99", 1},  // mathematical bold 0, double-struck 1
      {"\xE3\x80\x80"
       "5\xC2\xA0",
       5},  // ideographic space, no-break space
      {"\x0b"
       "1\x0c",
       1},  // vertical tab and form feed
      {"999999999999999999", 999999999999999999},
      {"-999999999999999999", -999999999999999999},
      {"9223372036854775807", 9223372036854775807},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},  // does not fit
      {"-9223372036854775809", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {" ", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1_", std::nullopt},
      {"_1", std::nullopt},
      {"1__0", std::nullopt},
      {"+_1", std::nullopt},
      {"- 1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"\xC2\xB2", std::nullopt},  // superscript two is no decimal digit
      {"\x1c"
       "1",
       std::nullopt},  // str.isspace() but not stripped by int()
      {"1\x1f", std::nullopt},
      {"1\x7f", std::nullopt},
      {"1\xff", std::nullopt},  // ill-formed UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(py_int(c.text), c.expected) << '"' << c.text << '"';
  }
}

struct FloatCase {
  const char* text;
  std::optional<double> expected;
};

TEST(PyFloat, ReadsLikePythonFloat) {
  // The rows at the edges sit on both sides of a rounding boundary. Half the smallest subnormal is
  // about 2.47032822920623272e-324, so 2e-324 falls to zero and 2.4703282292062328e-324 rises to
  // 5e-324. At the top, 1.7976931348623158e308 is still nearer to the largest double, while
  // 1.7976931348623159e308 is past the halfway point and becomes infinity.
  const FloatCase cases[] = {
      {"1e5", 1e5},
      {".5", 0.5},
      {"5.", 5.0},
      {" -2.25 ", -2.25},
      {"1_000.5", 1000.5},
      {"1e1_0", 1e10},
      {"1.5E-3", 1.5e-3},
      {"+inf", kInf},
      {"-Infinity", -kInf},
      {"iNfInItY", kInf},
      {"\xEF\xBC\x91\xEF\xBC\x92", 12.0},
      {"1.5\xD9\xA0", 1.5},  // Arabic-Indic zero as last digit
      {"1e999999", kInf},
      {"1e99999999999999999999999", kInf},
      {"2e-324", 0.0},  // below the smallest subnormal: rounds to zero
      {"4e-324", 5e-324},
      {"1e-320", 1e-320},
      {"0.1", 0.1},
      {"2.4703282292062328e-324", 5e-324},
      {"1.7976931348623158e308", 1.7976931348623157e308},
      {"1.7976931348623159e308", kInf},
      {"0.000000000000000000000000000001e30", 1.0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1_", std::nullopt},
      {"_1", std::nullopt},
      {"1_e5", std::nullopt},
      {"1._5", std::nullopt},
      {"in_f", std::nullopt},
      {"1e", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"infin", std::nullopt},
      {"nan(1)", std::nullopt},
      {"--1", std::nullopt},
      {"1,5", std::nullopt},  // never the locale's decimal comma
  };
  for (const auto& c : cases) {
    const auto got = py_float(c.text);
    // Must be an ASSERT: it leaves the test before the comparison below could dereference an empty
    // expected value.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (got) {
      EXPECT_EQ(*got, *c.expected) << '"' << c.text << '"';
    }
  }
}

// These cases cannot sit in the table above, where == would accept the wrong sign of zero and
// reject a correct NaN.
TEST(PyFloat, KeepsSignsOfZeroAndNan) {
  EXPECT_TRUE(std::signbit(*py_float("-0")));
  EXPECT_TRUE(std::isnan(*py_float("nan")));
  EXPECT_TRUE(std::isnan(*py_float("-NaN")));
  EXPECT_TRUE(std::signbit(*py_float("-nan")));
}

TEST(PyFloat, ReadsLongInputsExactly) {
  // Many significant digits beyond double precision, and long zero runs
  // that move the decimal exponent far from the written one.
  EXPECT_EQ(py_float("0." + std::string(400, '0') + "1e401"), 1.0);
  // 400 ones are about 1.11e399, and 399 - 700 gives the exponent -301. Neither the digits nor the
  // power of ten fits a double alone, so they must be combined before rounding.
  EXPECT_EQ(py_float(std::string(400, '1') + "e-700"), 1.1111111111111111e-301);
  // The text lies just above the midpoint between the double nearest 0.3 and the next one up, and
  // only its last digit says so. The upper neighbour is therefore the right answer.
  EXPECT_EQ(py_float("0.30000000000000001665334536937734810635447502136230468750001"),
            0.30000000000000004);
}

TEST(DigitValue, ReadsDecimalDigitsOfAnyScript) {
  EXPECT_EQ(digit_value(U'7'), 7);
  EXPECT_EQ(digit_value(U'\uFF19'), 9);      // full-width nine
  EXPECT_EQ(digit_value(U'\u0E53'), 3);      // Thai three
  EXPECT_EQ(digit_value(U'\U0001D7D8'), 0);  // double-struck zero, fourth run of a block
  // The mathematical digits are five runs of ten starting at U+1D7CE. This one has offset 49,
  // hence the value 9; the double-struck zero above has offset 10, hence 0.
  EXPECT_EQ(digit_value(U'\U0001D7FF'), 9);  // last of the mathematical digits
  EXPECT_EQ(digit_value(U'\u00B2'), -1);     // superscript two
  EXPECT_EQ(digit_value(U'\u4E09'), -1);     // 三 is numeric but no decimal digit
  EXPECT_EQ(digit_value(U'a'), -1);
  // One past the last code point. It needs the cast because a character literal cannot name it.
  EXPECT_EQ(digit_value(static_cast<char32_t>(0x110000)), -1);
}

struct RoundCase {
  double x;
  // Places after the point; a negative count rounds before it, so -1 means tens and -2 means
  // hundreds.
  int ndigits;
  double expected;
};

TEST(RoundHalfEven, MatchesPythonRound) {
  // Ties are decided on the exact value of the double, not on its decimal spelling. 1235 at -1 is
  // a true tie between 123 and 124 tens and goes to the even 124; 1250 at -2 goes to 12 hundreds.
  // 1.005 and 0.285 look like ties, but their doubles lie just below and round down. With 400
  // places nothing is left to round, and with -400 the result is a zero that keeps the sign.
  const RoundCase cases[] = {
      {2.5, 0, 2.0},
      {3.5, 0, 4.0},
      {-2.5, 0, -2.0},
      {0.5, 0, 0.0},
      {1.5, 0, 2.0},
      {2.4999999999999996, 0, 2.0},
      {0.125, 2, 0.12},
      {0.375, 2, 0.38},
      {2.675, 2, 2.67},  // the double is just below 2.675
      {1.005, 2, 1.0},
      {0.285, 2, 0.28},
      {1234.5, -1, 1230.0},
      {1235.0, -1, 1240.0},
      {1225.0, -2, 1200.0},
      {1250.0, -2, 1200.0},
      {1250.0000000002, -2, 1300.0},  // above the tie only far behind the point
      {15.0, -1, 20.0},
      {5.0, -1, 0.0},
      {99.0, -3, 0.0},
      {1e300, -300, 1e300},
      {1.23456789, 5, 1.23457},
      {5e-324, 400, 5e-324},
      {123.456, 400, 123.456},
      {-123.456, -400, -0.0},
      {kInf, 2, kInf},
  };
  for (const auto& c : cases) {
    const double got = round_half_even(c.x, c.ndigits);
    EXPECT_EQ(got, c.expected) << c.x << " " << c.ndigits;
    // The row that expects -0.0 would also pass with 0.0 if the values alone were compared.
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.x << " " << c.ndigits;
  }
}

// A negative number that rounds to zero must give -0.0: -0.5 is a tie that goes to the even zero,
// and -0.001 vanishes at two places.
TEST(RoundHalfEven, KeepsNegativeZeroAndNan) {
  EXPECT_TRUE(std::signbit(round_half_even(-0.5)));
  EXPECT_TRUE(std::signbit(round_half_even(-0.4)));
  EXPECT_TRUE(std::signbit(round_half_even(-0.001, 2)));
  EXPECT_TRUE(std::isnan(round_half_even(std::nan(""), 1)));
}

TEST(RoundHalfEven, ThrowsWhenTheResultOverflows) {
  // In steps of 1e308 the nearest multiple is 2e308, which is above the largest double.
  EXPECT_THROW(round_half_even(1.7976931348623157e308, -308), std::overflow_error);
}

TEST(RoundToInt, RoundsHalfToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(round_to_int(2.5), 2);
  EXPECT_EQ(round_to_int(3.5), 4);
  EXPECT_EQ(round_to_int(-2.5), -2);
  EXPECT_EQ(round_to_int(-2.6), -3);
  // -2^63 is the smallest 64-bit integer and is exact as a double. Its positive counterpart is one
  // too large, and 2^63 - 1 itself is not a double, so the upper limit has to exclude 2^63.
  EXPECT_EQ(round_to_int(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(round_to_int(9223372036854775808.0), std::overflow_error);
  EXPECT_THROW(round_to_int(kInf), std::overflow_error);
  // NaN has no size that could overflow, so it gets an error type of its own.
  EXPECT_THROW(round_to_int(std::nan("")), std::domain_error);
}

struct ReprCase {
  double x;
  const char* expected;
};

TEST(FloatRepr, MatchesPythonRepr) {
  // The notation changes at both ends: 1e15 is written out and 1e16 takes an exponent, as 0.0001
  // is written out and 0.00001 is not. Exponents have at least two digits, whole numbers keep
  // ".0", and NaN loses its sign.
  const ReprCase cases[] = {
      {12.0, "12.0"},
      {0.1, "0.1"},
      {2.0, "2.0"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {1.5e-7, "1.5e-07"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {123456.789, "123456.789"},
      {0.30000000000000004, "0.30000000000000004"},
      {-1.25, "-1.25"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {std::nan(""), "nan"},
      {-std::nan(""), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_repr(c.x), c.expected);
}

// Shared by three tests that read precision differently: significant digits for format_g, places
// after the point for format_fixed and trimmed_decimal.
struct FormatCase {
  double x;
  int precision;
  const char* expected;
};

TEST(FormatG, MatchesPercentG) {
  // The exponent form is used when the decimal exponent is below -4 or not below the precision:
  // 100 has exponent 2, so precision 2 gives 1e+02, while 123456 with exponent 5 and precision 6
  // is written out. Trailing zeros are dropped.
  const FormatCase cases[] = {
      {12.0, 6, "12"},
      {10.5, 6, "10.5"},
      {1e6, 6, "1e+06"},
      {123456.0, 6, "123456"},
      {1234567.0, 6, "1.23457e+06"},
      {123456.5, 6, "123456"},  // tie rounds to even
      {0.0001, 6, "0.0001"},
      {0.00001, 6, "1e-05"},
      {1e-5, 3, "1e-05"},
      {123456.0, 0, "1e+05"},  // precision 0 counts as 1
      {2.5, 1, "2"},
      {0.1, 17, "0.10000000000000001"},
      {-0.0, 6, "-0"},
      {0.0, 6, "0"},
      {100.0, 2, "1e+02"},
      {kInf, 6, "inf"},
      {-kInf, 6, "-inf"},
      {-std::nan(""), 6, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_g(c.x, c.precision), c.expected);
  // Past the exact digits of 0.1 there are just zeros, which this format drops, so both precisions
  // must give the same text.
  EXPECT_EQ(format_g(0.1, 5000), format_g(0.1, 1100));
  EXPECT_EQ(format_g(0.1, 5000).size(), 57u);  // all 55 digits of the exact value
  EXPECT_THROW(format_g(1.0, -1), std::invalid_argument);
}

TEST(FormatFixed, MatchesPercentF) {
  const FormatCase cases[] = {
      {0.25, 1, "0.2"},  // exact tie: to even
      {0.35, 1, "0.3"},  // the double is below 0.35
      {0.45, 1, "0.5"},  // the double is above 0.45
      {2.675, 2, "2.67"},
      {1.0, 2, "1.00"},
      {2.5, 0, "2"},
      {-0.04, 1, "-0.0"},
      {1e22, 1, "10000000000000000000000.0"},
      {kInf, 2, "inf"},
      {std::nan(""), 2, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_fixed(c.x, c.precision), c.expected);
  // "0." and 1200 places make 1202 characters; from the fourth on they must all be zeros.
  const std::string many = format_fixed(0.5, 1200);
  EXPECT_EQ(many.size(), 1202u);
  EXPECT_EQ(many.substr(0, 3), "0.5");
  EXPECT_EQ(many.find_first_not_of('0', 3), std::string::npos);
  EXPECT_THROW(format_fixed(1.0, -1), std::invalid_argument);
}

TEST(TrimmedDecimal, DropsTrailingZerosAndPoint) {
  // Unlike format_fixed, a value that rounds to zero loses its minus here: -0.001 at two places is
  // "0", not "-0".
  const FormatCase cases[] = {
      {-0.001, 2, "0"},
      {2.50, 2, "2.5"},
      {1.25, 3, "1.25"},
      {2.0, 3, "2"},
      {0.7407, 2, "0.74"},
      // Zeros before the point stay.
      {120.0, 0, "120"},
      {120.0, 2, "120"},
      {-0.4, 0, "0"},
      {-1.5, 1, "-1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(trimmed_decimal(c.x, c.precision), c.expected);
}

// Each row satisfies a == div * b + mod, with mod zero or of the sign of b: -7 == -4 * 2 + 1 and 7
// == -4 * -2 - 1.
struct DivCase {
  std::int64_t a;
  std::int64_t b;
  std::int64_t div;
  std::int64_t mod;
};

TEST(FloorDiv, IntegersRoundTowardMinusInfinity) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const DivCase cases[] = {
      {7, 2, 3, 1},           {-7, 2, -4, 1},
      {7, -2, -4, -1},        {-7, -2, 3, -1},
      {6, 3, 2, 0},           {-6, 3, -2, 0},
      {0, 5, 0, 0},           {kMin, 1, kMin, 0},
      {kMin, 2, kMin / 2, 0}, {kMin + 1, -1, -(kMin + 1), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(floor_div(c.a, c.b), c.div) << c.a << " // " << c.b;
    EXPECT_EQ(floor_mod(c.a, c.b), c.mod) << c.a << " % " << c.b;
  }
  // The remainder is 0 and fits although the quotient, 2^63, does not. The built-in % is undefined
  // for this pair, so it needs a path of its own.
  EXPECT_EQ(floor_mod(kMin, std::int64_t{-1}), 0);
  EXPECT_THROW(floor_div(kMin, std::int64_t{-1}), std::overflow_error);
  // The braces make both operands 64-bit integers, so the call picks the integer form and not the
  // floating one.
  EXPECT_THROW(floor_div(std::int64_t{1}, std::int64_t{0}), std::domain_error);
  EXPECT_THROW(floor_mod(std::int64_t{1}, std::int64_t{0}), std::domain_error);
}

TEST(FloorDiv, FloatsFollowPythonDivmod) {
  EXPECT_EQ(floor_div(7.0, 2.0), 3.0);
  EXPECT_EQ(floor_div(-7.0, 2.0), -4.0);
  // The quotient -3.75 goes down to -4, not toward zero to -3.
  EXPECT_EQ(floor_div(7.5, -2.0), -4.0);
  EXPECT_EQ(floor_div(1.0, 0.1), 9.0);  // 0.1 is slightly above a tenth
  EXPECT_TRUE(std::signbit(floor_div(-0.0, 5.0)));
  EXPECT_EQ(floor_div(1.0, -5.0), -1.0);
  EXPECT_EQ(floor_mod(-7.0, 2.0), 1.0);
  EXPECT_EQ(floor_mod(7.0, -2.0), -1.0);
  EXPECT_TRUE(std::signbit(floor_mod(4.0, -2.0)));  // zero takes the divisor's sign
  EXPECT_THROW(floor_div(1.0, 0.0), std::domain_error);
}

}  // namespace
}  // namespace dvn::base

namespace dvn::base {
namespace {

// Stricter than py_float: a sign, an exponent or a blank is refused, and a value too large for a
// double gives no result instead of infinity.
TEST(ReadDecimal, DigitsOfAnyScriptAndOnePoint) {
  struct Case {
    // Owns its text because the last row is put together at run time.
    std::string text;
    std::optional<double> want;
  };
  const Case cases[] = {
      {"2.5", 2.5},
      {"2.", 2.0},
      {".5", 0.5},
      {"１２", 12.0},
      {"3", 3.0},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e5", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"1" + std::string(400, '0'), std::nullopt},  // beyond a double
  };
  for (const Case& c : cases) EXPECT_EQ(read_decimal(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace dvn::base
