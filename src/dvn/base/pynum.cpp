#include "dvn/base/pynum.hpp"

#include <stdexcept>

namespace dvn::base {

std::optional<std::int64_t> py_int(std::string_view) { return std::nullopt; }
std::optional<double> py_float(std::string_view) { return std::nullopt; }
int digit_value(char32_t) noexcept { return -1; }
double round_half_even(double x, int) { return x; }
std::int64_t round_to_int(double x) { return static_cast<std::int64_t>(x); }
std::string float_repr(double) { return {}; }
std::string format_g(double, int) { return {}; }
std::string format_fixed(double, int) { return {}; }
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  if (b == 0) throw std::domain_error("integer division by zero");
  return a / b;
}
std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  if (b == 0) throw std::domain_error("integer modulo by zero");
  return a % b;
}
double floor_div(double a, double b) { return a / b; }

}  // namespace dvn::base
