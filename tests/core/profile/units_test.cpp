/*
 * Checks the conversions between centimetres, twips, EMU, points, half-points and character
 * widths, with attention to how each one rounds. Converters that read JSON or can overflow give
 * nullopt for input they cannot use. The expected values sit close to rounding limits, so
 * replacing nearest, half-to-even or floor by another mode shows up here.
 */
#include "dvn/core/profile/units.hpp"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace dvn::profile {
namespace {

using base::Json;

TEST(Units, CentimetresToTwipsReadsNumbersAndPlainText) {
  EXPECT_EQ(cm_to_twips(Json(2.54)), 1440);
  // 3 cm are 1700.79 twips, so the result is rounded to nearest and not cut off.
  EXPECT_EQ(cm_to_twips(Json(3)), 1701);
  EXPECT_EQ(cm_to_twips(Json(2.5)), 1417);  // 1417.32...
  EXPECT_EQ(cm_to_twips(Json(0.12)), 68);
  EXPECT_EQ(cm_to_twips(Json("3.17")), 1797);
  EXPECT_EQ(cm_to_twips(Json(" 2.8 ")), 1587);
  EXPECT_EQ(cm_to_twips(Json("2.8cm")), std::nullopt);
  EXPECT_EQ(cm_to_twips(Json(nullptr)), std::nullopt);
  EXPECT_EQ(cm_to_twips(Json(true)), std::nullopt);
  EXPECT_EQ(cm_to_twips(Json::array({3})), std::nullopt);
  // The value is finite but far beyond a 64-bit integer, so it must be refused before the cast.
  EXPECT_EQ(cm_to_twips(Json(1e300)), std::nullopt);
}

TEST(Units, CentimetresAndTwipsToEmu) {
  EXPECT_EQ(cm_to_emu(Json(3.0)), 1080000);
  EXPECT_EQ(cm_to_emu(Json(" 2.5 ")), 900000);
  EXPECT_EQ(cm_to_emu(Json(0.0000025)), 1);  // 0.9 EMU
  EXPECT_EQ(cm_to_emu(Json("2.5cm")), std::nullopt);
  EXPECT_EQ(cm_to_emu(Json(1e300)), std::nullopt);
  EXPECT_EQ(twips_to_emu(11906), 7560310);
  EXPECT_EQ(twips_to_emu(-1), -635);
  // Multiplying by 635 EMU per twip would pass the 64-bit limit, so no value comes back.
  EXPECT_EQ(twips_to_emu(99999999999999999), std::nullopt);
}

TEST(Units, TwipsToCentimetres) {
  EXPECT_EQ(twips_to_cm_2(1440), 2.54);
  EXPECT_EQ(twips_to_cm_2(1701), 3.0);
  // 1800 twips are 3.175 cm, and the double nearest 3.175 lies below it.
  EXPECT_EQ(twips_to_cm_2(1800), 3.17);
  EXPECT_EQ(twips_to_cm_2(-1440), -2.54);
}

TEST(Units, FirstLineTwipsCountCharactersOfTheTextSize) {
  struct Case {
    std::int64_t twips;
    std::optional<std::int64_t> half_points;
    std::int64_t chars;
  };
  // One character is as wide as the text size: 21 half-points are 210 twips, so 630 gives 3.
  // Without a size, or with size 0, 240 twips are used, as for 12pt text: 420 / 240 = 1.75 gives
  // 2, and 600 / 240 = 2.5 goes to the even 2.
  const Case cases[] = {
      {480, std::nullopt, 2}, {420, std::nullopt, 2}, {360, std::nullopt, 2},  // 1.5, to even
      {600, std::nullopt, 2}, {420, 21, 2},           {630, 21, 3},
      {435, 24, 2},           {200, 24, 1},           {480, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(twips_to_whole_chars(c.twips, c.half_points), c.chars)
        << c.twips << " at " << c.half_points.value_or(-1);
  }
}

TEST(Units, PointsCharactersAndHalfPointsFloorToWholeUnits) {
  // Whole units floor as Python's // does, also below zero.
  EXPECT_EQ(twips_to_whole_pt(400), 20);
  EXPECT_EQ(twips_to_whole_pt(399), 19);
  // Plain integer division in C++ would give 0 here, since it cuts towards zero.
  EXPECT_EQ(twips_to_whole_pt(-1), -1);
  EXPECT_EQ(half_points_to_whole_pt(21), 10);
  EXPECT_EQ(half_points_to_whole_pt(-1), -1);
  EXPECT_EQ(hundredths_to_whole_chars(250), 2);
  EXPECT_EQ(hundredths_to_whole_chars(-50), -1);

  EXPECT_EQ(half_points_to_pt(21), 10.5);
  EXPECT_EQ(pt_to_twips(10.5), 210.0);
  EXPECT_EQ(chars_to_hundredths(2.5), 250.0);
  EXPECT_EQ(hundredths_to_chars(150), 1.5);
  EXPECT_EQ(twips_to_cm_rounded(567), 1.0);
  // Half-points round half to even.
  EXPECT_EQ(pt_to_half_points(10.5), 21);
  // 20.5 half-points go down to 20 and 21.5 go up to 22, each to the even neighbour.
  EXPECT_EQ(pt_to_half_points(10.25), 20);
  EXPECT_EQ(pt_to_half_points(10.75), 22);
}

}  // namespace
}  // namespace dvn::profile
