// The values of the program's Windows shortcut, as they are worked out
// before the shell-link interface writes them.
#include "dvn/gui/shell_link.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
const fs::path kProgram = L"C:\\Program Files\\Dorvane 论文\\dorvane.exe";
const fs::path kIcon = L"C:\\Program Files\\Dorvane 论文\\assets\\icon.ico";
#else
const fs::path kProgram = "/opt/Dorvane 论文/dorvane.exe";
const fs::path kIcon = "/opt/Dorvane 论文/assets/icon.ico";
#endif

TEST(ShellLinkValues, StartTheProgramInItsFolderWithTheBundledIconWhenThere) {
  const ShellLinkValues with_icon = shell_link_values(kProgram, kIcon);
  EXPECT_EQ(with_icon.target, kProgram);
  EXPECT_EQ(with_icon.working_dir, kProgram.parent_path());
  EXPECT_EQ(with_icon.icon, kIcon);
  EXPECT_EQ(with_icon.icon_index, 0);

  const ShellLinkValues without = shell_link_values(kProgram, std::nullopt);
  EXPECT_EQ(without.target, kProgram);
  EXPECT_EQ(without.working_dir, kProgram.parent_path());
  EXPECT_EQ(without.icon, kProgram) << "the program's own first icon";
  EXPECT_EQ(without.icon_index, 0);
}

TEST(ShellLinkValues, RefuseAProgramPathThatIsNotAbsolute) {
  // A relative target would start whatever lies at that name in the
  // folder the shortcut is opened from.
  for (const fs::path& exe : {fs::path(), fs::path("dorvane.exe"), fs::path("bin/dorvane.exe")}) {
    SCOPED_TRACE(exe.string());
    EXPECT_THROW(shell_link_values(exe, std::nullopt), std::runtime_error);
  }
}

}  // namespace
}  // namespace dvn::gui
