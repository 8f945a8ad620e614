// The window tests run with a home folder of their own, made empty for the
// test process and removed after it: every main window they build restores
// the remembered manual form from the home folder, and a form that the
// user of this machine remembered must neither change what they see nor
// be overwritten by them. The configuration folder (the first-run flag of
// the desktop shortcut, the user-dirs file) is the one in that home.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvn-home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make the tests' home folder";
    home_ = pattern;
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

 private:
  std::filesystem::path home_;
};

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const kTestHome =
    ::testing::AddGlobalTestEnvironment(new TestHome);

}  // namespace
