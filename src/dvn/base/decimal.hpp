// Whole numbers kept as decimal text: the numbers of chapters and of
// reference entries that a document states. A document may state numbers
// of any length ("[20230101]", a chapter 99999999999999999999), and the
// findings quote them and count the ones missing exactly, so they are
// never squeezed into a machine integer.
//
// The canonical form is ASCII digits without leading zeros, "0" for zero;
// every function but decimal_digits takes and gives canonical texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {

// The canonical form of a run of decimal digits of any script (Unicode
// category Nd, read by value): "０７" gives "7", "" and "000" give "0".
// Characters that are no decimal digit are skipped.
std::string decimal_digits(std::string_view digits);

// Numeric order of canonical texts.
bool decimal_less(std::string_view a, std::string_view b) noexcept;
struct DecimalLess {
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return decimal_less(a, b);
  }
};

// n + 1.
std::string decimal_increment(std::string n);

// a - b; throws std::invalid_argument when b is greater than a.
std::string decimal_subtract(std::string_view a, std::string_view b);

// The value of a short run of decimal digits of any script, for numbers
// that a pattern bounds to a few digits (section numbers \d{1,3}); a
// character that is no decimal digit counts as the digit 0. Throws
// std::invalid_argument for more than nine characters.
int small_decimal_value(std::string_view digits);

// The whole numbers between the smallest and the largest of `numbers`
// (texts of decimal digits of any script, leading zeros allowed, in any
// order, repeats allowed) that are not among them: the first `limit` of
// them in increasing order, and how many there are in all ("0" when none,
// also for fewer than two distinct numbers). Work and memory grow with the
// count of `numbers` and with `limit`, never with the width of a gap.
struct DecimalGaps {
  std::vector<std::string> first;
  std::string total = "0";
};
DecimalGaps decimal_gaps(const std::vector<std::string>& numbers, std::size_t limit);

}  // namespace dvn::base
