// The main window's desktop integration: the first-run shortcut attempt that
// the window schedules at start, on the desktop the window is given.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/shortcut.hpp"
#include "gui/support/app_test.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// A shortcut written, and when.
struct Write {
  fs::path path;
  Clock::time_point at;
};

class RecordingDesktop : public DesktopPlatform {
 public:
  RecordingDesktop(fs::path root, bool packaged, std::vector<Write>& writes)
      : root_(std::move(root)), packaged_(packaged), writes_(writes) {}
  bool packaged() const override { return packaged_; }
  fs::path desktop_dir() const override { return root_; }
  std::string shortcut_file_name() const override { return "Dorvane.desktop"; }
  std::optional<fs::path> app_data_dir() const override { return root_ / "config"; }
  void write_shortcut(const fs::path& path) const override {
    writes_.push_back({path, Clock::now()});
  }

 private:
  fs::path root_;
  bool packaged_;
  std::vector<Write>& writes_;
};

class AppDesktopTest : public dvn::testing::AppTest {
 protected:
  // Opens the window, packaged or not, on a recording desktop, put in
  // place before any event is served, so that the first-run timer cannot
  // meet the process's own desktop on a slow machine.
  void open_on_desktop(bool packaged) {
    opened_ = Clock::now();
    {
      const dvn::testing::ScopedEnv env(PACKAGED_ENV, packaged ? "1" : "0");
      app_.emplace(tk(), *fonts_);
    }
    app_->set_desktop(std::make_unique<RecordingDesktop>(dir_.path(), packaged, writes_));
    tk().update();
  }
  // Serves the window's events for `ms` milliseconds.
  void serve(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Serves the window's events until a shortcut is written, or for `ms`
  // milliseconds at the most.
  void serve_until_written(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (writes_.empty() && Clock::now() < until) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  fs::path flag() const { return dir_ / "config" / "Dorvane" / "shortcut_auto.txt"; }

  dvn::testing::TempDir dir_;
  Clock::time_point opened_;
  std::vector<Write> writes_;
};

// The shortcut comes after the start, not during it: it is judged by when
// it was written, so that a loaded machine, whose events come late, does
// not fail the test.
TEST_F(AppDesktopTest, ThePackagedProgramMakesTheShortcutAfterItsStart) {
  open_on_desktop(true);
  serve_until_written(10000);
  serve(100);
  ASSERT_EQ(writes_.size(), 1u);
  EXPECT_EQ(writes_[0].path, dir_ / "Dorvane.desktop");
  EXPECT_GE(writes_[0].at - opened_, std::chrono::milliseconds(800)) << "not before 800 ms";
  EXPECT_EQ(base::read_file(flag()), "1");
}

TEST_F(AppDesktopTest, TheProgramOutsideItsPackageMakesNone) {
  open_on_desktop(false);
  serve(1200);
  EXPECT_TRUE(writes_.empty());
  EXPECT_FALSE(fs::exists(flag()));
}

}  // namespace
}  // namespace dvn::gui
