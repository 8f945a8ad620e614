// A fixture for tests that need the window: the test display and a fresh
// interpreter with Tk on it, made on the test's thread (the window thread).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "dvn/gui/tk/interp.hpp"
#include "gui/support/display.hpp"

namespace dvn::testing {

class TkTest : public ::testing::Test {
 protected:
  TkTest() = default;
  // A fixture whose tests draw on a screen of another size ("WxH").
  explicit TkTest(std::string_view screen) : screen_(screen) {}

  void SetUp() override {
    const std::string error = start_test_display(screen_);
    ASSERT_EQ(error, "") << "the window tests need a display";
    interp_ = std::make_unique<gui::tk::Interp>(gui::tk::InterpOptions{"dvn_tests"});
#ifdef _WIN32
    // Windows maps the root window a moment after Tk has asked for it (under
    // Wine, once the X server has answered): the tests start on a root that
    // is on screen, as on an X display. (A Wine server that starts with the
    // test takes seconds.)
    for (int i = 0; i < 1200 && call({"winfo", "viewable", "."}) != "1"; ++i) {
      interp_->update();
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
#endif
  }
  void TearDown() override { interp_.reset(); }

  gui::tk::Interp& tk() { return *interp_; }
  std::string call(const gui::tk::Words& words) { return interp_->call(words).text(); }

  std::string_view screen_ = TEST_SCREEN;
  std::unique_ptr<gui::tk::Interp> interp_;
};

}  // namespace dvn::testing
