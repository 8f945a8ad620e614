#include "dvn/gui/startup.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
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

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using Program = dvn::testing::ChildProgram;
using dvn::testing::read_text;

TEST(StartupMessage, SaysWhatIsMissing) {
  const auto tk_lines = lines_of(startup_error_message(tk::StartError::Kind::no_tk));
  ASSERT_EQ(tk_lines.size(), 4u);
  EXPECT_EQ(tk_lines[0].rfind("无法启动：当前环境缺少", 0), 0u);
  EXPECT_TRUE(tk_lines[0].ends_with("图形库。"));
  EXPECT_EQ(tk_lines[1], "");
  EXPECT_NE(tk_lines[2].find("Tcl/Tk"), std::string::npos);
  EXPECT_EQ(tk_lines[3], "或下载本软件官方发布的 Windows / macOS / Linux 版本。");
  EXPECT_EQ(lines_of(startup_error_message(tk::StartError::Kind::no_display)).at(0),
            "无法启动：没有可用的图形显示。");
}

// When the toolkit cannot start: the message in the error box once, and the
// toolkit's reason on standard error; without a box that can show it, the
// message goes to standard error first.
TEST(StartToolkit, TellsTheUserInTheErrorBoxElseOnStandardError) {
  const std::string message = startup_error_message(tk::StartError::Kind::no_tk);
  const auto no_tk = []() -> std::unique_ptr<tk::Interp> {
    throw tk::StartError(tk::StartError::Kind::no_tk, "Tk cannot initialise: no tk.tcl");
  };
  struct Case {
    std::string label;
    bool has_box, box_shows;
    std::string err;
  };
  const Case cases[] = {
      {"the box shows it", true, true, "详情：Tk cannot initialise: no tk.tcl\n"},
      {"the box cannot be shown", true, false,
       message + "\n详情：Tk cannot initialise: no tk.tcl\n"},
      {"no box on this platform", false, false,
       message + "\n详情：Tk cannot initialise: no tk.tcl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> shown;
    ErrorBox box;
    if (c.has_box) {
      box = [&](std::string_view text) {
        shown.emplace_back(text);
        return c.box_shows;
      };
    }
    std::ostringstream err;
    EXPECT_EQ(start_toolkit(no_tk, err, box), nullptr);
    EXPECT_EQ(shown, c.has_box ? std::vector<std::string>{message} : std::vector<std::string>{});
    EXPECT_EQ(err.str(), c.err);
  }

  // A toolkit that starts says nothing; other failures are not the start-up's.
  bool asked = false;
  const ErrorBox box = [&](std::string_view) { return asked = true; };
  std::ostringstream err;
  EXPECT_EQ(start_toolkit([] { return std::unique_ptr<tk::Interp>(); }, err, box), nullptr);
  EXPECT_THROW(
      start_toolkit([]() -> std::unique_ptr<tk::Interp> { throw std::logic_error("x"); }, err, box),
      std::logic_error);
  EXPECT_FALSE(asked);
  EXPECT_EQ(err.str(), "");
}

TEST(Startup, WithoutADisplayTheProgramSaysSoAndEndsWithStatusOne) {
  const dvn::testing::TempDir dir;
  struct Case {
    std::string label;
    std::vector<std::string> env;
  };
  const Case cases[] = {{"DISPLAY unset", {"DISPLAY"}}, {"no server", {"DISPLAY=:59999"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Arguments change nothing: the program reads none.
    Program program({DVN_DORVANE, "--help", "x.docx"}, c.env, dir / "err.txt");
    ASSERT_EQ(program.wait(30), 1);
    const std::string err = read_text(dir / "err.txt");
    EXPECT_EQ(err.rfind(startup_error_message(tk::StartError::Kind::no_display) + "\n详情：", 0),
              0u)
        << err;
  }
}

class StartupOnDisplay : public dvn::testing::TkTest {};

// The program on the test display: its main window appears with the
// program's class, title and icon, is saved as a picture, and closes like
// any window.
TEST_F(StartupOnDisplay, OpensTheThemedWindowAndClosesCleanly) {
  const dvn::testing::TempDir dir;
  Program program({DVN_DORVANE}, {}, dir / "err.txt");
  dvn::testing::XConnection x;
  std::vector<Window> windows;
  std::optional<std::vector<long>> icon;
  for (int i = 0; i < 300 && !icon; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    windows = x.toplevels_of_class("Dorvane");
    // Built: the main window sets its title first thing. The toolkit
    // writes the title and the icon as separate properties when it maps
    // the window, so the icon may follow the title by a moment.
    if (!windows.empty() && x.utf8_title(windows[0]) != "Dorvane · 桌面版") windows.clear();
    if (windows.size() == 1) icon = x.property(windows[0], "_NET_WM_ICON");
  }
  ASSERT_EQ(windows.size(), 1u) << read_text(dir / "err.txt");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->size(), 2u + 256u * 256u);

  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let it draw
  const fs::path shots = DVN_SCREENSHOT_DIR;
  fs::create_directories(shots);
  call({"wm", "withdraw", "."});  // only the program's window on the screen
  tk::save_screen_png(tk(), shots / "dorvane_start.png");
  call({"image", "create", "photo", "shot", "-file", (shots / "dorvane_start.png").string()});
  EXPECT_EQ(call({"shot", "get", 8, 500}), "246 242 234") << "no PAPER background";
  EXPECT_EQ(call({"shot", "get", 450, 600}), "253 251 246") << "no PANEL card";

  x.request_close(windows[0]);
  EXPECT_EQ(program.wait(30), 0) << read_text(dir / "err.txt");
  EXPECT_EQ(read_text(dir / "err.txt"), "");
}

}  // namespace
}  // namespace dvn::gui
