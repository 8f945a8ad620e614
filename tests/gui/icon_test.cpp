/*
 * Checks which icon file is picked for a window system and that an icon set through Tk really
 * reaches the window manager. The choice is tested as a plain table without files or a display.
 * The other tests set an icon and then read the property _NET_WM_ICON back over an X connection of
 * their own, not from Tk. The asset is 256 pixels square and the icon written by small_icon 16, so
 * the length of the property tells which of them a window carries.
 */
#include "dvn/gui/icon.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/support/tk_test.hpp"
#include "gui/support/x11.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

TEST(ChooseIcon, TheIcoFirstWhereTheWindowSystemTakesIt) {
  struct Case {
    const char* windowing;
    bool ico, png;
    IconFile chosen;
  };
  const Case cases[] = {
      {"win32", true, true, IconFile::ico},  {"win32", true, false, IconFile::ico},
      {"win32", false, true, IconFile::png}, {"win32", false, false, IconFile::none},
      {"x11", true, true, IconFile::png},  // an .ico is no X11 icon bitmap
      {"x11", true, false, IconFile::none},  {"aqua", false, true, IconFile::png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.windowing) + (c.ico ? " ico" : "") + (c.png ? " png" : ""));
    EXPECT_EQ(choose_icon(c.windowing, c.ico, c.png), c.chosen);
  }
}

class IconTest : public dvn::testing::TkTest {
 protected:
  // The icon that the window manager reads from the toplevel's frame
  // (_NET_WM_ICON: width, height, then the pixels).
  std::optional<std::vector<long>> icon_of(const std::string& toplevel) {
    // The window and its properties reach the X server as events are served; without this the
    // property could be read too early.
    tk().update();
    // Tk prints the id in hexadecimal with 0x in front; base 0 lets stoul go by that prefix.
    const Window id = std::stoul(call({"winfo", "id", toplevel}), nullptr, 0);
    return x_->property(x_->frame_of(id), "_NET_WM_ICON");
  }
  // A small icon of another look, written by Tk.
  std::filesystem::path small_icon(const std::filesystem::path& dir) {
    const auto png = dir / "small.png";
    // The photo's name becomes a Tcl command, which the next two calls use to fill it and write it
    // out.
    call({"image", "create", "photo", "small", "-width", 16, "-height", 16});
    call({"small", "put", "#5f7d5c", "-to", 0, 0, 16, 16});
    call({"small", "write", png.string(), "-format", "png"});
    return png;
  }
  void SetUp() override {
    TkTest::SetUp();
    x_ = std::make_unique<dvn::testing::XConnection>();
  }
  std::unique_ptr<dvn::testing::XConnection> x_;
};

TEST_F(IconTest, PngBecomesTheIconOfTheRootAndOfLaterWindows) {
  const std::filesystem::path icon = std::filesystem::path(DVN_GUI_ASSET_SOURCE_DIR) / ICON;
  ASSERT_TRUE(std::filesystem::exists(icon));
  apply_app_icon(tk(), ".", icon, true);
  const auto root_icon = icon_of(".");
  ASSERT_TRUE(root_icon);
  // Two values for the size and one for each pixel: 2 + 65536 = 65538.
  ASSERT_EQ(root_icon->size(), 2u + 256u * 256u);
  EXPECT_EQ((*root_icon)[0], 256);
  EXPECT_EQ((*root_icon)[1], 256);
  call({"toplevel", ".dialog"});
  // The dialog is given no icon of its own, so it can have this one only as the default that the
  // last argument of apply_app_icon asked for.
  EXPECT_EQ(icon_of(".dialog"), root_icon);
}

TEST_F(IconTest, WithoutADefaultOnlyThatWindowTakesIt) {
  const dvn::testing::TempDir dir;
  call({"toplevel", ".before"});
  const auto before = icon_of(".before");  // whatever the default is now
  call({"toplevel", ".t"});
  apply_app_icon(tk(), ".t", small_icon(dir.path()));
  const auto own = icon_of(".t");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->size(), 2u + 16u * 16u);
  call({"toplevel", ".after"});
  // Had the icon of .t become the default, this window would carry the 16-pixel icon too.
  EXPECT_EQ(icon_of(".after"), before);
}

TEST_F(IconTest, OnFailureTheWindowKeepsItsIcon) {
  const dvn::testing::TempDir dir;
  apply_app_icon(tk(), ".", small_icon(dir.path()));
  std::ofstream(dir / "broken.png") << "not a picture";
  // A path that does not exist, a file that is no image and a folder. A failure must not throw,
  // which would end the test, and must leave the 16-pixel icon in place: 2 + 256 = 258 values.
  for (const auto& path : {dir / "missing.png", dir / "broken.png", dir.path()}) {
    SCOPED_TRACE(path.string());
    apply_app_icon(tk(), ".", path, true);
    const auto kept = icon_of(".");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 2u + 16u * 16u);
  }
  // Here the picture is good but the window does not exist. The call must again return quietly,
  // and the root must not pick up the large icon.
  apply_app_icon(tk(), ".no_such_window", std::filesystem::path(DVN_GUI_ASSET_SOURCE_DIR) / ICON,
                 true);
  EXPECT_EQ(icon_of(".")->size(), 2u + 16u * 16u);
}

// The start-up's call on the assets folder: an .ico beside the .png, even
// one that X11 could not read, leaves the .png as the icon here.
TEST_F(IconTest, FromTheAssetsFolderTheIcoDoesNotStandInTheWayOfThePng) {
  const dvn::testing::TempDir dir;
  const std::filesystem::path assets = dir / "assets";
  std::filesystem::create_directories(assets);
  // The small icon is written outside the assets folder and copied in under the name ICON, so the
  // folder holds just the two names that matter.
  std::filesystem::copy_file(small_icon(dir.path()), assets / ICON);
  std::ofstream(assets / ICON_ICO) << "not an icon";
  apply_asset_icon(tk(), ".", assets, true);
  const auto root_icon = icon_of(".");
  ASSERT_TRUE(root_icon);
  EXPECT_EQ(root_icon->size(), 2u + 16u * 16u);
  call({"toplevel", ".later"});
  EXPECT_EQ(icon_of(".later"), root_icon);
}

}  // namespace
}  // namespace dvn::gui
