// A fixture for tests of the main window: on top of the display and the
// interpreter, the named fonts and an App built on demand, with the small
// readers that those tests share. Screenshots go to build/test/screenshots/.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dvn/gui/app.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/packaged.hpp"
#include "gui/support/tk_test.hpp"

namespace dvn::testing {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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
  std::filesystem::path shot(const std::string& name) {
    const std::filesystem::path dir = DVN_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    return dir / name;
  }

  std::optional<gui::Fonts> fonts_;
  std::optional<gui::App> app_;
};

}  // namespace dvn::testing
