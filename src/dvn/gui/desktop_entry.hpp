// The desktop shortcut on Linux: a desktop entry "Dorvane.desktop" in the
// user's desktop folder (the one the XDG user-dirs file names, else
// ~/Desktop), and the XDG configuration folder as the application-data
// folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/shortcut.hpp"

namespace dvn::gui {

// The desktop folder that the text of a user-dirs file ("user-dirs.dirs")
// names: its last line XDG_DESKTOP_DIR="$HOME/..." (relative to `home`) or
// XDG_DESKTOP_DIR="/..." (absolute), backslash escapes taken as the
// character they escape; nullopt when no line of that form names one.
std::optional<std::filesystem::path> user_dirs_desktop(std::string_view text,
                                                       const std::filesystem::path& home);

// The text of a desktop entry that starts the program `exe` (absolute) in
// its folder, with the icon `icon` (absolute) when given. The program's path
// is one quoted argument of Exec=, escaped as the desktop-entry rules want
// (so blanks, quotes, "$", "\", "`" and "%" reach the program as they are).
// Throws std::runtime_error when a path is not UTF-8 text or not absolute.
std::string desktop_entry(const std::filesystem::path& exe,
                          const std::optional<std::filesystem::path>& icon);

// Writes desktop_entry(exe, icon) to `at` with mode 0755 (desktops start
// only an executable entry), through a temporary file renamed into place.
// Throws std::runtime_error.
void write_desktop_entry(const std::filesystem::path& at, const std::filesystem::path& exe,
                         const std::optional<std::filesystem::path>& icon);

// The platform of this process on Linux: the packaged flag and the running
// program and its icon as given; the home folder, $XDG_CONFIG_HOME (when
// absolute; else ~/.config) and its user-dirs file read at each call.
class LinuxDesktop : public ProgramDesktop {
 public:
  using ProgramDesktop::ProgramDesktop;
  // The platform of the running program: is_frozen_exe(), /proc/self/exe
  // and the asset ICON beside it, when there.
  static LinuxDesktop for_process();

  std::filesystem::path desktop_dir() const override;
  std::string shortcut_file_name() const override;
  std::optional<std::filesystem::path> app_data_dir() const override;
  void write_shortcut(const std::filesystem::path& path) const override;
};

}  // namespace dvn::gui
