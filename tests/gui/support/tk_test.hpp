// A fixture for tests that need the window: the test display and a fresh
// interpreter with Tk on it, made on the test's thread (the window thread).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dvn/gui/tk/interp.hpp"
#include "gui/support/display.hpp"

namespace dvn::testing {

class TkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string error = start_test_display();
    ASSERT_EQ(error, "") << "the window tests need a display";
    interp_ = std::make_unique<gui::tk::Interp>(gui::tk::InterpOptions{"dvn_tests"});
  }
  void TearDown() override { interp_.reset(); }

  gui::tk::Interp& tk() { return *interp_; }
  std::string call(const gui::tk::Words& words) { return interp_->call(words).text(); }

  std::unique_ptr<gui::tk::Interp> interp_;
};

}  // namespace dvn::testing
