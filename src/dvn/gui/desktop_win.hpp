// The desktop shortcut on Windows: "Dorvane.lnk", a shell link written
// through the shell's own interface, in the desktop folder the shell names
// (also when the desktop is redirected, to OneDrive for one), and the
// roaming application-data folder for the first-run flag.
#pragma once

#ifdef _WIN32

#include <guiddef.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dvn/gui/shell_link.hpp"
#include "dvn/gui/shortcut.hpp"

namespace dvn::gui {

// Writes at `path` a shell link with `values`, over one already there:
// through IShellLinkW and IPersistFile::Save to a temporary name beside
// `path`, then moved into place, so that a failure leaves no half-written
// shortcut and the one there untouched. Initialises COM on the calling
// thread for the call when it is not yet (and leaves it as it was).
// Throws std::runtime_error saying which step failed.
void write_shell_link(const std::filesystem::path& path, const ShellLinkValues& values);

// The shell's known folder `folder` (FOLDERID_... of <knownfolders.h>) of
// the current user, or nullopt when the shell names none.
std::optional<std::filesystem::path> known_folder(const GUID& folder) noexcept;

// Opens the target, the last of `args` (a folder, a file, a web address),
// through the shell's "open" (ShellExecuteW), as desktop_open hands it
// over ({DESKTOP_OPENER, target}); returns without waiting. Throws
// std::runtime_error when there is no target or the shell refuses.
void shell_open(const std::vector<std::string>& args);

// The platform of this process on Windows: the packaged flag, the running
// program and its bundled icon as given; the folders asked of the shell at
// each call.
class WindowsDesktop : public ProgramDesktop {
 public:
  using ProgramDesktop::ProgramDesktop;
  // The platform of the running program: is_frozen_exe(), the module file
  // of the process, and the asset ICON_ICO when there.
  static WindowsDesktop for_process();

  // The shell's desktop folder (FOLDERID_Desktop); when the shell names
  // none, the home folder's "Desktop". Throws std::runtime_error when there
  // is no home folder either.
  std::filesystem::path desktop_dir() const override;
  // "Dorvane.lnk".
  std::string shortcut_file_name() const override;
  // The roaming application-data folder (FOLDERID_RoamingAppData); when the
  // shell names none, %APPDATA% when that is an absolute path; else
  // nullopt.
  std::optional<std::filesystem::path> app_data_dir() const override;
  // write_shell_link with shell_link_values of the program and its icon.
  void write_shortcut(const std::filesystem::path& path) const override;
};

}  // namespace dvn::gui

#endif  // _WIN32
