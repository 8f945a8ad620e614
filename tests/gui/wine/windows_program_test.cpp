// The Windows build's window program under Wine, watched from the X side
// on the test display: it opens its main window, and when Tk cannot start
// it shows the native error box. scripts/windows-test runs these with
// DVN_WINDOWS_BUILD naming the Windows build folder and with Wine's prefix
// and home folder of its own (WINEPREFIX, HOME).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/child_program.hpp"
#include "gui/support/tk_test.hpp"
#include "gui/support/x11.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;
using dvn::testing::ChildProgram;
using dvn::testing::read_text;

class WindowsProgram : public dvn::testing::TkTest {
 protected:
  void SetUp() override {
    TkTest::SetUp();
    const char* build = std::getenv("DVN_WINDOWS_BUILD");
    ASSERT_TRUE(build != nullptr && *build != '\0')
        << "DVN_WINDOWS_BUILD names no Windows build (scripts/windows-test sets it)";
    build_ = build;
    ASSERT_TRUE(fs::is_regular_file(program())) << program();
    shots_ = build_ / "screenshots";
    fs::create_directories(shots_);
    call({"wm", "withdraw", "."});  // only Wine's windows on the screen
  }

  fs::path program() const { return build_ / "apps" / "dorvane.exe"; }

  // The one top-level window of dorvane.exe titled `title`, waited for up
  // to a minute (Wine starts slowly); 0 when none appears.
  Window wait_for_window(dvn::testing::XConnection& x, const std::string& title) {
    for (int i = 0; i < 1200; ++i) {
      std::vector<Window> found;
      for (Window w : x.toplevels_of_class("dorvane.exe")) {
        if (x.utf8_title(w) == title || x.title(w) == title) found.push_back(w);
      }
      if (found.size() == 1) return found[0];
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  // The screen saved as `name` in the build's screenshots, then loaded as
  // the photo image "shot".
  void save_screen(const std::string& name) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // let it draw
    tk::save_screen_png(tk(), shots_ / name);
    call({"image", "create", "photo", "shot", "-file", (shots_ / name).string()});
  }

  fs::path build_, shots_;
};

// The program with its bundled Tcl/Tk libraries: the main window opens,
// painted in the program's colours, and closes like any window.
TEST_F(WindowsProgram, OpensTheMainWindowAndClosesCleanly) {
  const dvn::testing::TempDir dir;
  ChildProgram wine({"wine", program().string()}, {"TCL_LIBRARY", "TK_LIBRARY"}, dir / "err.txt");
  dvn::testing::XConnection x;
  const Window window = wait_for_window(x, "Dorvane · 桌面版");
  ASSERT_NE(window, 0u) << read_text(dir / "err.txt");
  save_screen("dorvane_start_windows.png");
  int x0 = 0, y0 = 0;
  Window child = 0;
  XTranslateCoordinates(x.display(), window, DefaultRootWindow(x.display()), 0, 0, &x0, &y0,
                        &child);
  EXPECT_EQ(call({"shot", "get", x0 + 8, y0 + 500}), "246 242 234") << "no PAPER background";
  EXPECT_EQ(call({"shot", "get", x0 + 450, y0 + 600}), "253 251 246") << "no PANEL card";

  x.request_close(window);
  EXPECT_EQ(wine.wait(60), 0) << read_text(dir / "err.txt");
}

// The program alone, without the Tcl/Tk libraries beside it: Tcl cannot
// initialise, the error box says why, and once it is closed the program
// ends with status 1 and the toolkit's reason on standard error.
TEST_F(WindowsProgram, WithoutTheTclLibrariesShowsTheErrorBoxAndEndsWithStatusOne) {
  const dvn::testing::TempDir dir;
  fs::create_directories(dir.path() / "程序");
  const fs::path alone = dir.path() / "程序" / "dorvane.exe";
  fs::copy_file(program(), alone);
  ChildProgram wine({"wine", alone.string()}, {"TCL_LIBRARY", "TK_LIBRARY"}, dir / "err.txt");
  dvn::testing::XConnection x;
  const Window box = wait_for_window(x, "Dorvane");
  ASSERT_NE(box, 0u) << read_text(dir / "err.txt");
  save_screen("dorvane_error_box_windows.png");

  x.request_close(box);
  EXPECT_EQ(wine.wait(60), 1) << read_text(dir / "err.txt");
  EXPECT_NE(read_text(dir / "err.txt").find("详情：Tcl cannot initialise"), std::string::npos)
      << read_text(dir / "err.txt");
}

}  // namespace
}  // namespace dvn::gui
