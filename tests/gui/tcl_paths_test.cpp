// Paths with Chinese characters on their way into Tcl/Tk, which takes
// their text as UTF-8: the image files that the window reads and the
// pictures that it writes, in a folder named in Chinese. (On Windows a
// path's .string() is in the ANSI code page, which has no Chinese.)
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dvn/base/paths.hpp"
#include "dvn/gui/qr_image.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/tk_test.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

class TclPaths : public dvn::testing::TkTest {};

TEST_F(TclPaths, ChineseFolderNamesReachTheToolkitIntact) {
  const dvn::testing::TempDir dir;
  const fs::path folder = dir.path() / base::utf8_path("论文 图片");
  fs::create_directories(folder);
  const fs::path image = folder / base::utf8_path("二维码.png");
  fs::copy_file(fs::path(DVN_GUI_ASSET_SOURCE_DIR) / "icon.png", image);

  const std::optional<std::string> photo = qr_photo(tk(), image, 64);
  ASSERT_TRUE(photo) << "the photo reader did not find " << base::path_utf8(image);
  EXPECT_EQ(call({"image", "width", *photo}), "64");

  call({"wm", "geometry", ".", "120x80"});
  const fs::path shot = folder / base::utf8_path("画面.png");
  tk::save_window_png(tk(), ".", shot);
  EXPECT_TRUE(fs::is_regular_file(shot));
  EXPECT_FALSE(fs::exists(folder / base::utf8_path("画面.png.part")));
}

}  // namespace
}  // namespace dvn::gui
