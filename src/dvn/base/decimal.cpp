/*
 * Does whole-number arithmetic on decimal text, so length is bounded by memory and not by an
 * integer type. decimal_digits brings input into canonical form, and decimal_less,
 * decimal_increment and decimal_subtract rely on that form. decimal_gaps combines all four to list
 * and count missing numbers.
 */
#include "dvn/base/decimal.hpp"

#include <algorithm>
#include <stdexcept>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::base {

std::string decimal_digits(std::string_view digits) {
  std::string out;
  std::size_t pos = 0;
  while (pos < digits.size()) {
    const int v = digit_value(decode_utf8(digits, pos));
    if (v < 0) continue;
    if (v == 0 && out.empty()) continue;  // leading zero
    out.push_back(static_cast<char>('0' + v));
  }
  return out.empty() ? "0" : out;
}

// With no leading zeros the longer text is the larger number, so "9" comes before "10"; at equal
// length, character order is numeric order.
bool decimal_less(std::string_view a, std::string_view b) noexcept {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string decimal_increment(std::string n) {
  std::size_t i = n.size();
  while (i > 0) {
    --i;
    if (n[i] != '9') {
      ++n[i];
      return n;
    }
    // A 9 turns to 0 and carries left: "199" becomes "200", while "99" runs out of digits as "00"
    // and gets a 1 in front.
    n[i] = '0';
  }
  n.insert(n.begin(), '1');
  return n;
}

std::string decimal_subtract(std::string_view a, std::string_view b) {
  if (decimal_less(a, b)) {
    throw std::invalid_argument("decimal_subtract: " + std::string(b) + " is greater than " +
                                std::string(a));
  }
  std::string out(a);
  int borrow = 0;
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::size_t i = out.size() - 1 - k;
    // Digits are paired from the right, and b counts as 0 once it runs out: "1000" - "1" gives
    // "0999", trimmed below to "999".
    int d = (out[i] - '0') - borrow - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    out[i] = static_cast<char>('0' + d);
  }
  const std::size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : out.substr(first);
}

int small_decimal_value(std::string_view digits) {
  int value = 0;
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < digits.size(); ++count) {
    // Nine digits reach at most 999999999, which fits a 32-bit int; a tenth could overflow.
    if (count == 9) throw std::invalid_argument("small_decimal_value: more than nine digits");
    const int d = digit_value(decode_utf8(digits, pos));
    value = value * 10 + (d < 0 ? 0 : d);
  }
  return value;
}

DecimalGaps decimal_gaps(const std::vector<std::string>& numbers, std::size_t limit) {
  std::vector<std::string> values;
  values.reserve(numbers.size());
  for (const std::string& n : numbers) values.push_back(decimal_digits(n));
  // unique drops only neighbouring repeats, so it needs this sort; "007" and "7" are already equal
  // by now.
  std::sort(values.begin(), values.end(), DecimalLess{});
  values.erase(std::unique(values.begin(), values.end()), values.end());

  DecimalGaps gaps;
  if (values.size() < 2) return gaps;
  // Every value lies in [min, max], so the range holds max - min + 1
  // numbers of which values.size() are present.
  gaps.total = decimal_subtract(decimal_subtract(values.back(), values.front()),
                                std::to_string(values.size() - 1));
  // For 1, 3 and 7 the total is 6 - 2 = 4, and a limit of 3 lists 2, 4 and 5; the limit never
  // changes the total.
  for (std::size_t i = 0; i + 1 < values.size() && gaps.first.size() < limit; ++i) {
    for (std::string n = decimal_increment(values[i]);
         gaps.first.size() < limit && decimal_less(n, values[i + 1]); n = decimal_increment(n)) {
      gaps.first.push_back(n);
    }
  }
  return gaps;
}

}  // namespace dvn::base
