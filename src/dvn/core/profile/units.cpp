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

}  // namespace dvn::profile
