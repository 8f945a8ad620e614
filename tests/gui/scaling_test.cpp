#include "dvn/gui/scaling.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dvn::gui {
namespace {

TEST(Scaling, FactorsAndPointSizes) {
  struct Case {
    double factor;
    int base, size;
  };
  const Case cases[] = {
      // At 1.0 and above every font keeps its base size.
      {1.0, 20, 20},
      {1.5, 12, 12},
      {2.0, 10, 10},
      // 720 pixels (0.8) and narrower: the floor of 0.8 and of 9 points.
      {0.8, 20, 16},
      {0.8, 14, 11},
      {0.8, 13, 10},
      {0.8, 12, 10},
      {0.8, 11, 9},
      {0.8, 10, 9},
      {0.5, 20, 16},
      {0.1, 12, 10},
      // Halfway cases go to the even size: 12 x 0.875 = 10.5, 20 x 0.875 = 17.5.
      {0.875, 12, 10},
      {0.875, 20, 18},
      {0.9, 15, 14},
      {0.95, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.factor) + " x " + std::to_string(c.base));
    EXPECT_EQ(scaled_point_size(c.base, clamp_scale(c.factor)), c.size);
  }
  EXPECT_DOUBLE_EQ(clamp_scale(720.0 / BASE_W), 0.8);
  EXPECT_DOUBLE_EQ(clamp_scale(1100.0 / BASE_W), 1.0);
}

TEST(Scaling, DialogGeometry) {
  struct Case {
    int w, h;
    double scale;
    std::string geometry;
  };
  const Case cases[] = {
      {960, 780, 1.0, "960x780"},
      {960, 780, 0.8, "768x624"},
      {620, 620, 0.8, "496x496"},
      {620, 620, 0.9, "558x558"},
      {300, 200, 1.0, "420x380"},
      {300, 200, 0.8, "420x380"},
      // The integer part, not the nearest integer: 961 x 0.9 = 864.9.
      {961, 781, 0.9, "864x702"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geometry);
    EXPECT_EQ(geo(c.w, c.h, c.scale), c.geometry);
  }
}

TEST(Scaling, WidthHysteresis) {
  WidthScaling state;
  // Not laid out yet: nothing applied, nothing remembered.
  EXPECT_EQ(state.on_width(1), std::nullopt);
  EXPECT_EQ(state.on_width(59), std::nullopt);
  EXPECT_EQ(state.last(), std::nullopt);
  // The first laid-out width always applies, even at full size.
  EXPECT_EQ(state.on_width(900), 1.0);
  // 17 pixels (a factor change under 0.02) apply nothing, 19 do.
  EXPECT_EQ(state.on_width(883), std::nullopt);
  EXPECT_EQ(state.on_width(917), std::nullopt);
  ASSERT_TRUE(state.on_width(881));
  EXPECT_DOUBLE_EQ(*state.last(), 881.0 / 900);
  // The reference is the factor last applied, before clamping.
  EXPECT_TRUE(state.on_width(1400));
  EXPECT_EQ(state.on_width(1410), std::nullopt);
  EXPECT_DOUBLE_EQ(*state.last(), 1400.0 / 900);
  // A collapse under 60 pixels changes nothing.
  EXPECT_EQ(state.on_width(10), std::nullopt);
  EXPECT_DOUBLE_EQ(*state.last(), 1400.0 / 900);
}

}  // namespace
}  // namespace dvn::gui
