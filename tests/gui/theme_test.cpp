/*
 * Checks the ttk button styles in two ways: by asking Tk's style database for fonts, padding and
 * state colours, and by drawing real buttons and reading their pixels. Both tests build the styles
 * in the fixture's interpreter first, with a Fonts object alive until the test ends. The drawing
 * test goes from widgets to a PNG file to a photo image, so its colours depend on the saved
 * picture and on the button positions that Tk reports.
 */
#include "dvn/gui/theme.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dvn/gui/fonts.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/tk_test.hpp"

namespace dvn::gui {
namespace {

// "#rrggbb" of a photo pixel ("r g b").
std::string hex_of(const std::string& rgb) {
  int r = 0, g = 0, b = 0;
  std::sscanf(rgb.c_str(), "%d %d %d", &r, &g, &b);
  // Eight bytes hold the "#", six hex digits and the terminating zero: "246 242 234" becomes
  // "#f6f2ea".
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", r, g, b);
  return out;
}

class ThemeTest : public dvn::testing::TkTest {};

TEST_F(ThemeTest, ButtonStylesOnClam) {
  Fonts fonts(tk(), os_name());
  build_styles(tk());
  EXPECT_EQ(call({"ttk::style", "theme", "use"}), "clam");
  EXPECT_EQ(call({"ttk::style", "lookup", STYLE_PRIMARY, "-font"}), F_BTN);
  EXPECT_EQ(call({"ttk::style", "lookup", STYLE_PLAIN, "-font"}), F_BODY);
  EXPECT_EQ(call({"ttk::style", "lookup", STYLE_GHOST, "-font"}), F_SMALL);
  EXPECT_EQ(call({"ttk::style", "lookup", STYLE_GHOST, "-padding"}), "8 5");
  EXPECT_EQ(call({"ttk::style", "lookup", STYLE_PRIMARY, "-foreground", "disabled"}), "#f5e9e6");
  EXPECT_EQ(call({"ttk::style", "lookup", STYLE_PLAIN, "-background", "active"}), "#ded6c2");
}

// The three styles as the display draws them: a window with each style, and
// the active and disabled looks, saved under build/screenshots/ and sampled
// at the left padding of each button.
TEST_F(ThemeTest, ScreenshotShowsTheStyleColours) {
  Fonts fonts(tk(), os_name());
  build_styles(tk());
  call({".", "configure", "-background", PAPER});
  call({"wm", "geometry", ".", "900x160+0+0"});
  struct Button {
    std::string path, text, style, state, colour;
  };
  const Button buttons[] = {
      {".plain", "上一步", std::string(STYLE_PLAIN), "", "#eae3d3"},
      {".primary", "下一步 ›", std::string(STYLE_PRIMARY), "", std::string(CINNABAR)},
      {".ghost", "选择…", std::string(STYLE_GHOST), "", std::string(PANEL)},
      {".plain_active", "打开所在文件夹", std::string(STYLE_PLAIN), "active", "#ded6c2"},
      {".primary_active", "完成", std::string(STYLE_PRIMARY), "active", std::string(CINNABAR_D)},
      {".primary_off", "一键格式修正", std::string(STYLE_PRIMARY), "disabled", "#c8a79f"},
  };
  for (const Button& b : buttons) {
    call({"ttk::button", b.path, "-text", b.text, "-style", b.style});
    // Setting the state flag by hand gives the active look without a pointer over the button.
    if (!b.state.empty()) call({b.path, "state", b.state});
    call({"pack", b.path, "-side", "left", "-padx", 8, "-pady", 40});
  }
  const std::filesystem::path dir = DVN_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const auto png = dir / "button_styles.png";
  tk::save_window_png(tk(), ".", png);
  ASSERT_TRUE(std::filesystem::exists(png));

  // Read back from the file, not from the screen.
  call({"image", "create", "photo", "shot", "-file", png.string()});
  // The first button starts 8 pixels in, so pixel (2, 2) shows bare window background.
  EXPECT_EQ(hex_of(call({"shot", "get", 2, 2})), PAPER);
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.path);
    const int x = std::stoi(call({"winfo", "x", b.path}));
    const int y = std::stoi(call({"winfo", "y", b.path}));
    const int h = std::stoi(call({"winfo", "height", b.path}));
    // The buttons are direct children of ".", so their winfo positions serve as coordinates in the
    // window's picture.
    EXPECT_EQ(hex_of(call({"shot", "get", x + 5, y + h / 2})), b.colour);
  }
}

}  // namespace
}  // namespace dvn::gui
