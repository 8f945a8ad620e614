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

class IconTest : public dvn::testing::TkTest {
 protected:
  // The icon that the window manager reads from the toplevel's frame
  // (_NET_WM_ICON: width, height, then the pixels).
  std::optional<std::vector<long>> icon_of(const std::string& toplevel) {
    tk().update();
    const Window id = std::stoul(call({"winfo", "id", toplevel}), nullptr, 0);
    return x_->property(x_->frame_of(id), "_NET_WM_ICON");
  }
  // A small icon of another look, written by Tk.
  std::filesystem::path small_icon(const std::filesystem::path& dir) {
    const auto png = dir / "small.png";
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
  ASSERT_EQ(root_icon->size(), 2u + 256u * 256u);
  EXPECT_EQ((*root_icon)[0], 256);
  EXPECT_EQ((*root_icon)[1], 256);
  call({"toplevel", ".dialog"});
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
  EXPECT_EQ(icon_of(".after"), before);
}

TEST_F(IconTest, OnFailureTheWindowKeepsItsIcon) {
  const dvn::testing::TempDir dir;
  apply_app_icon(tk(), ".", small_icon(dir.path()));
  std::ofstream(dir / "broken.png") << "not a picture";
  for (const auto& path : {dir / "missing.png", dir / "broken.png", dir.path()}) {
    SCOPED_TRACE(path.string());
    apply_app_icon(tk(), ".", path, true);
    const auto kept = icon_of(".");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 2u + 16u * 16u);
  }
  apply_app_icon(tk(), ".no_such_window", std::filesystem::path(DVN_GUI_ASSET_SOURCE_DIR) / ICON,
                 true);
  EXPECT_EQ(icon_of(".")->size(), 2u + 16u * 16u);
}

}  // namespace
}  // namespace dvn::gui
