// A fixture for tests of the main window and its dialogs: on top of the
// display and the interpreter, the named fonts and an App built on demand
// (outside a packaged build unless asked), with the small readers and
// drivers that those tests share. Screenshots go to build/test/screenshots/.
#pragma once

#include <atomic>
#include <chrono>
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
#include "support/scoped_env.hpp"

namespace dvn::testing {

// The path of a screenshot in the build's screenshot folder, made if need be.
inline std::filesystem::path screenshot_path(std::string_view name) {
  const std::filesystem::path dir = DVN_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  return dir / name;
}

class AppTest : public TkTest {
 protected:
  AppTest() = default;
  // The main window on a screen of another size ("WxH").
  explicit AppTest(std::string_view screen) : TkTest(screen) {}

  void SetUp() override {
    TkTest::SetUp();
    fonts_.emplace(tk(), gui::os_name());
  }
  void TearDown() override {
    app_.reset();
    fonts_.reset();
    TkTest::TearDown();
  }
  // Builds the App, as the packaged program when `packaged` is "1", and
  // lets it draw.
  gui::App& open(const char* packaged = "0") {
    const ScopedEnv env(gui::PACKAGED_ENV, packaged);
    app_.emplace(tk(), *fonts_);
    tk().update();
    return *app_;
  }
  std::string cget(const std::string& widget, const char* option) {
    return call({widget, "cget", option});
  }
  int winfo(const char* what, const std::string& widget) {
    return std::stoi(call({"winfo", what, widget}));
  }
  // Runs the posted calls and the redraws.
  void settle() {
    for (int i = 0; i < 3; ++i) tk().update();
  }
  // The path of the screenshot `name`, its folder made.
  std::filesystem::path shot(const std::string& name) { return screenshot_path(name); }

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

}  // namespace dvn::testing
