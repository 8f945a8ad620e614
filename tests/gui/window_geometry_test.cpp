// Window sizes from screen sizes, without a display.
#include "dvn/gui/window_geometry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dvn::gui {
namespace {

TEST(MainWindowSize, FromTheScreen) {
  struct Case {
    int sw, sh, w, h;
    bool zoomed;
  };
  // The sizes fit 86% of the width and 88% of the height, rounded down and capped at 1180 x 880:
  // 1366 x 768 gives 1174.76 and 675.84, so 1174 x 675. Maximising needs both 1440 and 900, so one
  // pixel less on either side turns it off.
  const Case cases[] = {
      {1920, 1080, 1180, 880, true},  {1366, 768, 1174, 675, false},
      {1440, 900, 1180, 792, true},  // the smallest maximised screen
      {1439, 900, 1180, 792, false},  {1440, 899, 1180, 791, false},
      {1280, 1024, 1100, 880, false}, {3840, 2160, 1180, 880, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
    const MainWindowSize size = main_window_size(c.sw, c.sh);
    EXPECT_EQ(size.width, c.w);
    EXPECT_EQ(size.height, c.h);
    EXPECT_EQ(size.zoomed, c.zoomed);
  }
  EXPECT_EQ(MAIN_MIN_W, 1040);
  EXPECT_EQ(MAIN_MIN_H, 660);
}

// On a 1366 x 768 screen the usable height for a dialog is 768 - 32 - 48.
TEST(FitDialog, KeepsADialogAndItsButtonsOnTheScreen) {
  struct Case {
    std::string label;
    int x, y, w, h;
    DialogPlacement want;
  };
  const Case cases[] = {
      {"fits where it asks", 140, 120, 528, 300, {140, 120, 528, 300, false}},
      {"moved up to fit", 140, 120, 528, 650, {140, 38, 528, 650, false}},
      {"exactly as tall as the area", 140, 120, 528, 688, {140, 0, 528, 688, false}},
      {"too tall: shrunk", 140, 120, 528, 1400, {140, 0, 528, 688, true}},
      {"moved left", 1000, 120, 528, 300, {838, 120, 528, 300, false}},
      {"too wide: shrunk", 140, 120, 1500, 300, {0, 120, 1366, 300, true}},
      {"off the top-left corner", -50, -20, 528, 300, {0, 0, 528, 300, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Position gives way before size: at height 650 the top moves from 120 to 688 - 650 = 38, and
    // at width 528 the left edge moves from 1000 to 1366 - 528 = 838. Only a dialog larger than
    // the area is shrunk.
    const DialogPlacement p = fit_dialog(c.x, c.y, c.w, c.h, 1366, 768);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
    EXPECT_EQ(p.shrunk, c.want.shrunk);
    // Holds for every case, whatever the expected numbers say: the title bar and the task bar
    // still fit.
    EXPECT_LE(p.y + p.height + DIALOG_TITLE_BAR_H + TASK_BAR_H, 768);
  }
}

}  // namespace
}  // namespace dvn::gui
