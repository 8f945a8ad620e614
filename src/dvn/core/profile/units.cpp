#include "dvn/core/profile/units.hpp"

#include <cmath>

#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::profile {

double twips_to_cm(double twips) noexcept { return twips / TWIPS_PER_INCH * CM_PER_INCH; }

double twips_to_cm_2(double twips) { return base::round_half_even(twips_to_cm(twips), 2); }

std::optional<std::int64_t> cm_to_twips(const base::Json& cm) {
  const std::optional<double> value = profile_number(cm);
  if (!value) return std::nullopt;
  const double twips = *value * TWIPS_PER_INCH / CM_PER_INCH;
  // Beyond this the result would not fit in 64 bits.
  if (!std::isfinite(twips) || std::abs(twips) >= 9.2e18) return std::nullopt;
  return base::round_to_int(twips);
}

double twips_to_cm_rounded(double twips) noexcept { return twips / TWIPS_PER_CM_ROUNDED; }

double pt_to_twips(double pt) noexcept { return pt * static_cast<double>(TWIPS_PER_POINT); }

std::int64_t twips_to_whole_pt(std::int64_t twips) noexcept {
  return base::floor_div(twips, TWIPS_PER_POINT);
}

double half_points_to_pt(double half_points) noexcept {
  return half_points / static_cast<double>(HALF_POINTS_PER_POINT);
}

std::int64_t half_points_to_whole_pt(std::int64_t half_points) noexcept {
  return base::floor_div(half_points, HALF_POINTS_PER_POINT);
}

std::int64_t pt_to_half_points(double pt) {
  return base::round_to_int(pt * static_cast<double>(HALF_POINTS_PER_POINT));
}

double chars_to_hundredths(double chars) noexcept {
  return chars * static_cast<double>(HUNDREDTHS_PER_CHAR);
}

double hundredths_to_chars(std::int64_t hundredths) noexcept {
  return static_cast<double>(hundredths) / static_cast<double>(HUNDREDTHS_PER_CHAR);
}

std::int64_t hundredths_to_whole_chars(std::int64_t hundredths) noexcept {
  return base::floor_div(hundredths, HUNDREDTHS_PER_CHAR);
}

std::int64_t twips_to_whole_chars(std::int64_t twips) noexcept {
  return base::floor_div(twips, TWIPS_PER_CHAR);
}

}  // namespace dvn::profile
