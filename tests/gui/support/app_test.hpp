// A fixture for tests of the main window and its dialogs: the test display,
// the named fonts and one App on the root window, outside a packaged build.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dvn/gui/app.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/packaged.hpp"
#include "gui/support/tk_test.hpp"
#include "gui/support/x11.hpp"

namespace dvn::testing {

class AppTest : public TkTest {
 protected:
  void SetUp() override {
    TkTest::SetUp();
    setenv(gui::PACKAGED_ENV, "0", 1);
    fonts_.emplace(tk(), gui::os_name());
    app_.emplace(tk(), *fonts_);
    tk().update();
  }
  void TearDown() override {
    app_.reset();
    fonts_.reset();
    unsetenv(gui::PACKAGED_ENV);
    TkTest::TearDown();
  }

  // The toplevels of the main window, in the order they were made.
  std::vector<std::string> dialogs() {
    std::vector<std::string> found;
    for (const std::string& w : gui::tk::Obj(call({"winfo", "children", "."})).elements()) {
      if (call({"winfo", "class", w}) == "Toplevel") found.push_back(w);
    }
    return found;
  }

  // Asks the window `win` to close, as the window manager's close button.
  void close_from_title_bar(const std::string& win) {
    XConnection x;
    x.request_close(std::stoul(call({"wm", "frame", win}), nullptr, 16));
  }

  // Serves the window's events until `done` (a worker finished), for at
  // most `seconds`; false when it never came.
  bool serve_until(const std::atomic<bool>& done, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done && std::chrono::steady_clock::now() < end) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    tk().update();  // what the worker posted last
    return done;
  }

  std::optional<gui::Fonts> fonts_;
  std::optional<gui::App> app_;
};

// The path of a screenshot in the build's screenshot folder, made if need be.
inline std::filesystem::path screenshot_path(std::string_view name) {
  const std::filesystem::path dir = DVN_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  return dir / name;
}

// TMPDIR, and with it the program's private temporary folder, pointing into
// `dir` while the object lives.
class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const std::filesystem::path& dir) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~ScopedTmpdir() {
    if (old_) {
      setenv("TMPDIR", old_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  ScopedTmpdir(const ScopedTmpdir&) = delete;
  ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace dvn::testing
