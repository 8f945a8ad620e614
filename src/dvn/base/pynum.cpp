#include "dvn/base/pynum.hpp"

#include <utf8proc.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::base {

namespace {

bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The white space that int() and float() strip after the text has been
// brought to ASCII: only these six ASCII characters (U+001C..U+001F are
// white space for str.isspace() but not here).
bool is_c_space(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_nd(char32_t cp) noexcept {
  return cp <= 0x10FFFF &&
         utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_ND;
}

// The text brought to ASCII the way int() and float() do it first: every
// decimal digit of any script becomes its ASCII digit, every non-ASCII white
// space a blank; then the ASCII white space at both ends is removed. Any
// other non-ASCII character (or ill-formed UTF-8, or DEL) makes the text
// unreadable: nullopt.
std::optional<std::string> to_ascii_number_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x7F) {
      out.push_back(static_cast<char>(byte));
      ++pos;
      continue;
    }
    // Ill-formed UTF-8 decodes as U+FFFD, which is neither space nor digit.
    const char32_t cp = decode_utf8(text, pos);
    if (is_space(cp)) {
      out.push_back(' ');
      continue;
    }
    const int value = digit_value(cp);
    if (value < 0) return std::nullopt;
    out.push_back(static_cast<char>('0' + value));
  }
  std::size_t begin = 0;
  std::size_t end = out.size();
  while (begin < end && is_c_space(out[begin])) ++begin;
  while (end > begin && is_c_space(out[end - 1])) --end;
  return out.substr(begin, end - begin);
}

// Removes underscores that stand between two digits; nullopt when an
// underscore stands anywhere else.
std::optional<std::string> drop_underscores(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '_') {
      out.push_back(s[i]);
      continue;
    }
    if (i == 0 || i + 1 >= s.size() || !is_ascii_digit(s[i - 1]) || !is_ascii_digit(s[i + 1])) {
      return std::nullopt;
    }
  }
  return out;
}

bool equals_ignore_case(std::string_view a, std::string_view lower_b) noexcept {
  if (a.size() != lower_b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_b[i]) return false;
  }
  return true;
}

// Reads an unsigned decimal magnitude "digits[.digits][e[sign]digits]"
// (at least one digit in the significand, at least one in the exponent)
// and returns its double value, correctly rounded.
std::optional<double> parse_magnitude(std::string_view s) {
  std::size_t i = 0;
  std::string digits;           // significant digits, leading zeros removed
  std::int64_t int_digits = 0;  // digits of the integer part after leading zeros
  bool any_digit = false;
  bool leading = true;
  while (i < s.size() && is_ascii_digit(s[i])) {
    any_digit = true;
    if (leading && s[i] == '0') {
      ++i;
      continue;
    }
    leading = false;
    digits.push_back(s[i]);
    ++int_digits;
    ++i;
  }
  std::int64_t frac_zeros = 0;  // zeros right after the point before any significant digit
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_ascii_digit(s[i])) {
      any_digit = true;
      if (leading && s[i] == '0') {
        ++frac_zeros;
      } else {
        leading = false;
        digits.push_back(s[i]);
      }
      ++i;
    }
  }
  if (!any_digit) return std::nullopt;
  std::int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative = s[i] == '-';
      ++i;
    }
    if (i >= s.size() || !is_ascii_digit(s[i])) return std::nullopt;
    constexpr std::int64_t kCap = std::int64_t{1} << 50;  // far beyond any double
    while (i < s.size() && is_ascii_digit(s[i])) {
      if (exponent < kCap) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    if (negative) exponent = -exponent;
  }
  if (i != s.size()) return std::nullopt;
  if (digits.empty()) return 0.0;
  // value = 0.<digits> x 10^point
  const std::int64_t point = (int_digits > 0 ? int_digits : -frac_zeros) + exponent;
  if (point > 400) return std::numeric_limits<double>::infinity();
  if (point < -400) return 0.0;
  std::string normal = "0." + digits + "e" + std::to_string(point);
  double value = 0.0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                                   std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    return point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) return std::nullopt;
  return value;
}

// Digits of the shortest round-trip form and the decimal exponent of the
// first digit (x = d.ddd x 10^exp10). x must be finite.
void shortest_digits(double x, std::string& digits, int& exp10) {
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                 std::chars_format::scientific);
  const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const std::size_t e = text.find('e');
  digits.clear();
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits.push_back(text[i]);
  }
  int value = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  value);
  exp10 = value;
}

// Writes `x` with to_chars in the given form and precision.
std::string to_chars_string(double x, std::chars_format fmt, int precision) {
  std::string out(static_cast<std::size_t>(precision) + 400, '\0');
  const auto res = std::to_chars(out.data(), out.data() + out.size(), x, fmt, precision);
  if (res.ec != std::errc()) throw std::runtime_error("number formatting failed");
  out.resize(static_cast<std::size_t>(res.ptr - out.data()));
  return out;
}

std::string nonfinite_text(double x) {
  if (std::isnan(x)) return "nan";
  return x < 0 ? "-inf" : "inf";
}

// Rounds the exact decimal expansion `text` ("-123.4560...") half to even
// at `ndigits` places after the point (ndigits < 0: before it) and reads it
// back.
double round_decimal_text(std::string_view text, int ndigits, bool negative) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  const std::size_t dot = body.find('.');
  std::string int_part(body.substr(0, dot));
  std::string frac_part(dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1));
  // All digits in one string; the cut is after `keep` digits.
  std::string all = int_part + frac_part;
  const std::int64_t keep = static_cast<std::int64_t>(int_part.size()) + ndigits;
  if (keep < 0) return negative ? -0.0 : 0.0;
  std::string kept = all.substr(0, static_cast<std::size_t>(keep));
  const std::string_view rest = std::string_view(all).substr(static_cast<std::size_t>(keep));
  bool round_up = false;
  if (!rest.empty()) {
    if (rest[0] > '5') {
      round_up = true;
    } else if (rest[0] == '5') {
      const bool above = rest.find_first_not_of('0', 1) != std::string_view::npos;
      const bool odd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
      round_up = above || odd;
    }
  }
  if (round_up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') {
      kept[i - 1] = '0';
      --i;
    }
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  if (kept.empty()) kept = "0";
  // value = kept x 10^-ndigits
  const std::string normal =
      (negative ? "-" : "") + kept + "e" + std::to_string(-static_cast<std::int64_t>(ndigits));
  double value = 0.0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                                   std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    throw std::overflow_error("rounded value too large to represent");
  }
  if (value == 0.0 && negative) value = -0.0;
  return value;
}

}  // namespace

int digit_value(char32_t cp) noexcept {
  if (cp >= '0' && cp <= '9') return static_cast<int>(cp - '0');
  if (cp < 0x660 || !is_nd(cp)) return -1;
  // Decimal digits are assigned in runs of ten, 0 to 9 in order, and runs
  // that touch each other start on a multiple of ten from the first one.
  char32_t first = cp;
  while (first > 0 && is_nd(first - 1)) --first;
  return static_cast<int>((cp - first) % 10);
}

std::optional<std::int64_t> py_int(std::string_view text) {
  // Nearly every number read from a part is a few ASCII digits, perhaps
  // signed: they need none of the conversions below, and up to 18 digits
  // cannot overflow.
  {
    std::string_view s = text;
    const bool negative = !s.empty() && s.front() == '-';
    if (negative || (!s.empty() && s.front() == '+')) s.remove_prefix(1);
    if (!s.empty() && s.size() <= 18) {
      std::int64_t value = 0;
      std::size_t i = 0;
      while (i < s.size() && is_ascii_digit(s[i])) value = value * 10 + (s[i++] - '0');
      if (i == s.size()) return negative ? -value : value;
    }
  }
  const auto ascii = to_ascii_number_text(text);
  if (!ascii) return std::nullopt;
  std::string_view s = *ascii;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  const auto plain = drop_underscores(s);
  if (!plain || plain->empty()) return std::nullopt;
  // Accumulate as a negative number so that the most negative value fits.
  std::int64_t value = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (const char c : *plain) {
    if (!is_ascii_digit(c)) return std::nullopt;
    const int d = c - '0';
    if (value < (kMin + d) / 10) return std::nullopt;
    value = value * 10 - d;
  }
  if (!negative) {
    if (value == kMin) return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<double> py_float(std::string_view text) {
  const auto ascii = to_ascii_number_text(text);
  if (!ascii) return std::nullopt;
  const auto plain = drop_underscores(*ascii);
  if (!plain) return std::nullopt;
  std::string_view s = *plain;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::optional<double> magnitude;
  if (equals_ignore_case(s, "inf") || equals_ignore_case(s, "infinity")) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (equals_ignore_case(s, "nan")) {
    magnitude = std::numeric_limits<double>::quiet_NaN();
  } else {
    magnitude = parse_magnitude(s);
  }
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

double round_half_even(double x, int ndigits) {
  if (!std::isfinite(x)) return x;
  // Beyond these bounds every double rounds to itself, or to a signed zero.
  constexpr int kMaxDigits = static_cast<int>((53 - (-1021)) * 0.30103);
  constexpr int kMinDigits = -static_cast<int>((1024 + 1) * 0.30103);
  if (ndigits > kMaxDigits) return x;
  if (ndigits < kMinDigits) return std::signbit(x) ? -0.0 : 0.0;
  if (ndigits >= 0) {
    // to_chars with a precision rounds the exact binary value, ties to even.
    const std::string text = to_chars_string(x, std::chars_format::fixed, ndigits);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (value == 0.0 && std::signbit(x)) value = -0.0;
    return value;
  }
  // Rounding to tens, hundreds...: work on the exact expansion (a double
  // has at most 1074 digits after the point).
  const std::string exact = to_chars_string(x, std::chars_format::fixed, 1074);
  return round_decimal_text(exact, ndigits, std::signbit(x));
}

std::int64_t round_to_int(double x) {
  if (std::isnan(x)) throw std::domain_error("cannot convert float NaN to integer");
  if (std::isinf(x)) throw std::overflow_error("cannot convert float infinity to integer");
  const double r = round_half_even(x, 0);
  // 2^63 is exactly representable; every double below it converts.
  if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) {
    throw std::overflow_error("rounded value does not fit in 64 bits");
  }
  return static_cast<std::int64_t>(r);
}

std::string float_repr(double x) {
  if (!std::isfinite(x)) return nonfinite_text(x);
  std::string digits;
  int exp10 = 0;
  shortest_digits(x, digits, exp10);
  std::string out = std::signbit(x) ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exp10 < -4 || exp10 >= 16) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exp10 < 0 ? "e-" : "e+";
    const int mag = exp10 < 0 ? -exp10 : exp10;
    if (mag < 10) out += '0';
    out += std::to_string(mag);
    return out;
  }
  const int point = exp10 + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point < n) {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  } else {
    out += digits;
    out.append(static_cast<std::size_t>(point - n), '0');
    out += ".0";
  }
  return out;
}

std::string format_g(double x, int precision) {
  if (precision < 0) throw std::invalid_argument("negative precision");
  if (!std::isfinite(x)) return nonfinite_text(x);
  if (precision == 0) precision = 1;
  // From this precision on every double is written exactly; more changes
  // nothing because trailing zeros are removed.
  if (precision > 1100) precision = 1100;
  return to_chars_string(x, std::chars_format::general, precision);
}

std::string format_fixed(double x, int decimals) {
  if (decimals < 0) throw std::invalid_argument("negative number of decimals");
  if (!std::isfinite(x)) return nonfinite_text(x);
  // Past 1074 decimals the exact expansion has ended: only zeros follow.
  constexpr int kExact = 1074;
  if (decimals <= kExact) return to_chars_string(x, std::chars_format::fixed, decimals);
  std::string out = to_chars_string(x, std::chars_format::fixed, kExact);
  out.append(static_cast<std::size_t>(decimals - kExact), '0');
  return out;
}

std::string trimmed_decimal(double x, int decimals) {
  std::string s = format_fixed(x, decimals);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  if (b == 0) throw std::domain_error("integer division or modulo by zero");
  if (b == -1) {
    if (a == std::numeric_limits<std::int64_t>::min()) {
      throw std::overflow_error("integer division result does not fit in 64 bits");
    }
    return -a;
  }
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  if (b == 0) throw std::domain_error("integer division or modulo by zero");
  if (b == -1) return 0;
  std::int64_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

namespace {

// Python's float divmod: the quotient rounded toward -inf and the remainder
// with the sign of the divisor.
void float_div_mod(double a, double b, double& floordiv, double& mod) {
  if (b == 0.0) throw std::domain_error("float floor division by zero");
  mod = std::fmod(a, b);
  double div = (a - mod) / b;
  if (mod != 0.0) {
    if ((b < 0) != (mod < 0)) {
      mod += b;
      div -= 1.0;
    }
  } else {
    mod = std::copysign(0.0, b);
  }
  if (div != 0.0) {
    floordiv = std::floor(div);
    if (div - floordiv > 0.5) floordiv += 1.0;
  } else {
    floordiv = std::copysign(0.0, a / b);
  }
}

}  // namespace

double floor_div(double a, double b) {
  double q = 0.0;
  double m = 0.0;
  float_div_mod(a, b, q, m);
  return q;
}

double floor_mod(double a, double b) {
  double q = 0.0;
  double m = 0.0;
  float_div_mod(a, b, q, m);
  return m;
}

std::optional<double> read_decimal(std::string_view digits_and_points) {
  std::string ascii;
  ascii.reserve(digits_and_points.size());
  std::size_t points = 0;
  std::size_t digits = 0;
  for (std::size_t pos = 0; pos < digits_and_points.size();) {
    const char32_t cp = decode_utf8(digits_and_points, pos);
    if (cp == U'.') {
      ++points;
      ascii.push_back('.');
      continue;
    }
    const int d = digit_value(cp);
    if (d < 0) return std::nullopt;
    ++digits;
    ascii.push_back(static_cast<char>('0' + d));
  }
  if (digits == 0 || points > 1) return std::nullopt;
  const std::optional<double> value = py_float(ascii);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace dvn::base
