/*
 * Hands a target to the desktop and turns any exception into false; open_folder_of reduces a file
 * path to its folder, then goes through desktop_open.
 */
#include "dvn/gui/desktop_open.hpp"

#include <filesystem>
#include <system_error>

#include "dvn/base/paths.hpp"

#ifdef _WIN32
#include "dvn/gui/desktop_win.hpp"
#endif

namespace dvn::gui {

void spawn_opener(const std::vector<std::string>& args) {
#ifdef _WIN32
  shell_open(args);
#else
  base::spawn_detached(args);
#endif
}

bool desktop_open(std::string_view target, const Spawner& spawn) noexcept {
  try {
    if (target.empty()) return false;
    // An empty Spawner throws std::bad_function_call here, which also ends as false.
    spawn({std::string(DESKTOP_OPENER), std::string(target)});
    return true;
  } catch (...) {
    return false;
  }
}

bool open_folder_of(std::string_view path, const Spawner& spawn) noexcept {
  try {
    std::error_code ec;
    // Made absolute first, since a bare "a.docx" has an empty parent path.
    const std::filesystem::path folder =
        std::filesystem::absolute(base::utf8_path(path), ec).parent_path();
    // The error from absolute() is tested first because is_directory overwrites ec.
    if (ec || !std::filesystem::is_directory(folder, ec)) return false;
    return desktop_open(base::path_utf8(folder), spawn);
  } catch (...) {
    return false;
  }
}

}  // namespace dvn::gui
