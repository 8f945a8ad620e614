// Where the program's asset files (the icon) lie, and which ones a build
// must carry.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::gui {

// The asset files that this build ships: the icon, as a PNG and, for the
// Windows taskbar, title bars and the desktop shortcut, as an .ico.
inline constexpr std::array<std::string_view, 2> REQUIRED_ASSETS = {"icon.png", "icon.ico"};
// Files that a package of this program must not carry, and interface
// mock-up images: none in this build.
inline constexpr std::array<std::string_view, 0> FORBIDDEN_ASSETS = {};
inline constexpr std::array<std::string_view, 0> MOCKUP_UPLOAD_NAMES = {};

class AssetLocator {
 public:
  // `program_dir`: the folder of the running program, beside which the build
  // puts the folder "assets"; `bases`: further folders to look in, in order
  // (empty entries are skipped, repeated ones taken once).
  AssetLocator(std::filesystem::path program_dir, std::vector<std::filesystem::path> bases);

  // The locator of this process: the folder of the running executable, and
  // as bases the folder of `argv0` (when given), that of the executable and
  // the working folder; what cannot be determined is skipped.
  static AssetLocator for_process(std::string_view argv0);

  // The folder "assets" beside the program.
  std::filesystem::path asset_dir() const;

  // Every path where the asset `name` may lie, most likely first, existing or
  // not, each absolute and normalised and listed once: the program's
  // "assets" folder, the "assets" folder one level up, then for each base
  // its "assets" folder and the base itself.
  std::vector<std::filesystem::path> candidates(std::string_view name) const;

  // The first candidate that is an existing regular file, or nullopt.
  std::optional<std::filesystem::path> find_asset(std::string_view name) const;

  // The names of REQUIRED_ASSETS, in order, that find_asset does not find.
  std::vector<std::string> missing_assets() const;

 private:
  std::filesystem::path program_dir_;
  std::vector<std::filesystem::path> bases_;
};

}  // namespace dvn::gui
