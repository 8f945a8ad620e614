/*
 * Derives the shortcut's values from the program's path, after refusing a relative path or one
 * without a file name.
 */
#include "dvn/gui/shell_link.hpp"

#include <stdexcept>

namespace dvn::gui {

ShellLinkValues shell_link_values(const std::filesystem::path& exe,
                                  const std::optional<std::filesystem::path>& icon_ico) {
  if (!exe.is_absolute() || !exe.has_filename()) {
    throw std::runtime_error("找不到正在运行的程序文件");
  }
  return {exe, exe.parent_path(), icon_ico.value_or(exe), 0};
}

}  // namespace dvn::gui
