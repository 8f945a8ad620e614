// Numbers read and written with Python's rules, never with the C locale:
// int() and float() parsing, round half to even, float text as repr(), and
// the printf forms %g, %.1f, %.2f.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dvn::base {

// Python int(text): surrounding white space (is_space, except that, as in
// Python, U+001C..U+001F are not stripped), an optional sign, decimal
// digits of any script read by value ("１２" is 12), single underscores
// between digits. nullopt where int() would raise, for ill-formed UTF-8, or
// when the value does not fit in 64 bits.
std::optional<std::int64_t> py_int(std::string_view text);

// Python float(text): white space, sign, Unicode decimal digits, decimal
// point, exponent, "inf", "infinity", "nan" in any case, underscores
// between digits. Too large values give infinity and too small ones zero,
// as in Python. nullopt where float() would raise.
std::optional<double> py_float(std::string_view text);

// The value of a Unicode decimal digit (category Nd), or -1.
int digit_value(char32_t cp) noexcept;

// A number captured from prose as a run of decimal digits (of any script)
// and points: at least one digit and at most one point ("2." is 2, ".5" is
// 0.5). nullopt for anything else and for values too large for a double.
std::optional<double> read_decimal(std::string_view digits_and_points);

// round(x, ndigits): half to even, on the exact binary value as Python
// does (round(2.675, 2) is 2.67); -0.5 gives -0.0. Throws
// std::overflow_error when the result is too large (round(1.7e308, -308)).
double round_half_even(double x, int ndigits = 0);
// round(x) as an integer; throws std::domain_error for NaN and
// std::overflow_error for infinities and results beyond 64 bits.
std::int64_t round_to_int(double x);

// repr(float): the shortest text that reads back to the same double, in
// Python's form ("12.0", "0.1", "1e+16", "1.5e-07", "inf", "nan").
std::string float_repr(double x);

// printf-style forms with Python's (and C's) rounding of the exact value.
// NaN is written "nan" whatever its sign, as Python does; a negative
// precision throws std::invalid_argument.
std::string format_g(double x, int precision = 6);  // "%g" / "%.Ng"
std::string format_fixed(double x, int decimals);   // "%.Nf"
// "%.Nf" without trailing zeros and without a trailing point (10.50 with
// two decimals gives "10.5", 12.0 gives "12"); what rounds to zero is
// written "0", never "-0".
std::string trimmed_decimal(double x, int decimals);

// Python floor division and modulo for integers (rounds toward -inf).
// Division by zero throws std::domain_error; the one quotient that does not
// fit (INT64_MIN // -1) throws std::overflow_error.
std::int64_t floor_div(std::int64_t a, std::int64_t b);
std::int64_t floor_mod(std::int64_t a, std::int64_t b);
// Python a // b and a % b for floats (the remainder takes the sign of b).
double floor_div(double a, double b);
double floor_mod(double a, double b);

}  // namespace dvn::base
