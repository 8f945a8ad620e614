// A fixture for tests of the main window: the test display, the named
// fonts, and the App, built on demand by open() so that a test can prepare
// the environment first.
#pragma once

#include <optional>

#include "dvn/gui/app.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/packaged.hpp"
#include "gui/support/scoped_env.hpp"
#include "gui/support/tk_test.hpp"

namespace dvn::testing {

class AppTest : public TkTest {
 protected:
  void SetUp() override {
    TkTest::SetUp();
    fonts_.emplace(tk(), gui::os_name());
  }
  void TearDown() override {
    app_.reset();
    fonts_.reset();
    TkTest::TearDown();
  }
  // Builds the main window, as the packaged program when `packaged` is "1".
  gui::App& open(const char* packaged = "0") {
    const ScopedEnv env(gui::PACKAGED_ENV, packaged);
    app_.emplace(tk(), *fonts_);
    tk().update();
    return *app_;
  }
  // Runs the posted calls and the redraws.
  void settle() {
    for (int i = 0; i < 3; ++i) tk().update();
  }

  std::optional<gui::Fonts> fonts_;
  std::optional<gui::App> app_;
};

}  // namespace dvn::testing
