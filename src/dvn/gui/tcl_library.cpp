/*
 * Checks each folder of the header's table on disk and returns the pairs found, leaving it to the
 * caller to set the variables.
 */
#include "dvn/gui/tcl_library.hpp"

#include <system_error>

namespace dvn::gui {

std::vector<std::pair<std::string_view, std::filesystem::path>> bundled_tcl_libraries(
    const std::filesystem::path& program_dir) {
  std::vector<std::pair<std::string_view, std::filesystem::path>> found;
  if (program_dir.empty()) return found;
  for (const auto& [variable, folder] : BUNDLED_TCL_LIBRARIES) {
    std::filesystem::path dir = program_dir / folder;
    // With an error_code the check does not throw: a folder that cannot be examined counts as
    // absent.
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) found.emplace_back(variable, std::move(dir));
  }
  return found;
}

}  // namespace dvn::gui
