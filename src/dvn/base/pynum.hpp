// Numbers read and written with Python's rules, never with the C locale:
// int() and float() parsing, round half to even, float text as repr(), and
// the printf forms %g, %.1f, %.2f.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dvn::base {

// Python int(text): surrounding white space (is_space), an optional sign,
// decimal digits of any script read by value ("１２" is 12), single
// underscores between digits. nullopt where int() would raise, or when the
// value does not fit in 64 bits.
std::optional<std::int64_t> py_int(std::string_view text);

// Python float(text): white space, sign, Unicode decimal digits, decimal
// point, exponent, "inf", "infinity", "nan" in any case, underscores
// between digits. nullopt where float() would raise.
std::optional<double> py_float(std::string_view text);

// The value of a Unicode decimal digit (category Nd), or -1.
int digit_value(char32_t cp) noexcept;

// round(x) and round(x, ndigits): half to even, on the exact binary value
// as Python does.
double round_half_even(double x, int ndigits = 0);
std::int64_t round_to_int(double x);

// repr(float): the shortest text that reads back to the same double, in
// Python's form ("12.0", "0.1", "1e+16", "1.5e-07", "inf", "nan").
std::string float_repr(double x);

// printf-style forms with Python's (and C's) rounding of the exact value.
std::string format_g(double x, int precision = 6);  // "%g" / "%.Ng"
std::string format_fixed(double x, int decimals);   // "%.Nf"

// Python floor division and modulo for integers (rounds toward -inf).
std::int64_t floor_div(std::int64_t a, std::int64_t b);
std::int64_t floor_mod(std::int64_t a, std::int64_t b);
// Python a // b and a % b for floats (the remainder takes the sign of b).
double floor_div(double a, double b);
double floor_mod(double a, double b);

}  // namespace dvn::base
