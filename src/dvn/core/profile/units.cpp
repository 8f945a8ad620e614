/*
 * Converts lengths, font sizes and character counts between a document's units and a profile's
 * centimetres. Values from a profile pass through from_cm, which reads the number, applies a
 * factor and hands the product to rounded_whole for the range check. Conversions that return
 * double keep the fraction, apart from twips_to_cm_2, while those to whole units either floor or
 * round half to even. The functions share no state, just the factors of the header.
 */
#include "dvn/core/profile/units.hpp"

#include <cmath>

#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::profile {

std::optional<std::int64_t> rounded_whole(double x) {
  // NaN compares false with everything, so the size test alone would let it through; isfinite
  // stops it. The limit lies a little below 2^63, so what passes still fits after rounding.
  if (!std::isfinite(x) || std::abs(x) >= INT64_LIMIT) return std::nullopt;
  return base::round_to_int(x);
}

double twips_to_cm(double twips) noexcept { return twips / TWIPS_PER_INCH * CM_PER_INCH; }

double twips_to_cm_2(double twips) { return base::round_half_even(twips_to_cm(twips), 2); }

namespace {

// A profile's centimetres in another unit: the number that `convert` makes
// of them, rounded half to even to a whole number.
template <class Convert>
std::optional<std::int64_t> from_cm(const base::Json& cm, Convert convert) {
  const std::optional<double> value = profile_number(cm);
  if (!value) return std::nullopt;
  // A product that overflows to infinity ends as nullopt here. For 2.5 cm in twips, 2.5 * 1440 /
  // 2.54 is about 1417.32 and gives 1417.
  return rounded_whole(convert(*value));
}

}  // namespace

std::optional<std::int64_t> cm_to_twips(const base::Json& cm) {
  return from_cm(cm, [](double v) { return v * TWIPS_PER_INCH / CM_PER_INCH; });
}

std::optional<std::int64_t> cm_to_emu(const base::Json& cm) {
  return from_cm(cm, [](double v) { return v * static_cast<double>(EMU_PER_CM); });
}

base::Json whole_or_decimal(std::int64_t count, std::int64_t per) {
  // `per` must not be 0, since an integer remainder by zero is undefined.
  if (count % per == 0) return base::Json(count / per);
  return base::Json(static_cast<double>(count) / static_cast<double>(per));
}

std::optional<std::int64_t> twips_to_emu(std::int64_t twips) noexcept {
  std::int64_t emu = 0;
  if (__builtin_mul_overflow(twips, EMU_PER_TWIP, &emu)) return std::nullopt;
  return emu;
}

double twips_to_cm_rounded(double twips) noexcept { return twips / TWIPS_PER_CM_ROUNDED; }

double pt_to_twips(double pt) noexcept { return pt * static_cast<double>(TWIPS_PER_POINT); }

double twips_to_pt(double twips) noexcept { return twips / static_cast<double>(TWIPS_PER_POINT); }

std::int64_t twips_to_whole_pt(std::int64_t twips) noexcept {
  // Plain `/` would truncate toward zero: -30 twips floor to -2 points, not -1.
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

std::int64_t twips_to_whole_chars(std::int64_t twips, std::optional<std::int64_t> half_points) {
  // The test for a size above 0 also keeps the divisor from being 0. With 21 half-points a
  // character is 210 twips wide, so 420 twips give 2; without a size, 600 / 240 = 2.5 rounds to
  // the even 2.
  const std::int64_t per_char =
      half_points && *half_points > 0 ? *half_points * TWIPS_PER_HALF_POINT : TWIPS_PER_CHAR;
  return base::round_to_int(static_cast<double>(twips) / static_cast<double>(per_char));
}

}  // namespace dvn::profile
