// What the program's Windows shortcut ("Dorvane.lnk") holds, worked out
// apart from the shell-link interface that writes it (desktop_win.hpp), so
// that the values are the same wherever they are computed.
#pragma once

#include <filesystem>
#include <optional>

namespace dvn::gui {

struct ShellLinkValues {
  std::filesystem::path target;       // the program
  std::filesystem::path working_dir;  // the program's folder
  std::filesystem::path icon;         // the file of the icon
  int icon_index;                     // the icon's index in that file
};

// The shortcut to the program `exe`: the program itself as the target, its
// folder as the working folder, and as the icon the bundled `icon_ico`
// when given (a program without an icon of its own still shows the
// program's icon), else the program's own first icon; index 0 either way.
// Nothing else (no arguments, no description, no hot key). Throws
// std::runtime_error when `exe` is not an absolute path.
ShellLinkValues shell_link_values(const std::filesystem::path& exe,
                                  const std::optional<std::filesystem::path>& icon_ico);

}  // namespace dvn::gui
