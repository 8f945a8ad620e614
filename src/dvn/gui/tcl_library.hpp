// Where Tcl and Tk find their script libraries in the packaged program: the
// folders "tcl" and "tk" that the package puts beside the executable. The
// variables are set only to folders that are there, so that a package
// without them leaves Tcl/Tk to their own search (and a missing library is
// reported as such) instead of pointing them at nothing.
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::gui {

// The environment variables and the folder, beside the executable, that
// each names.
inline constexpr std::pair<std::string_view, std::string_view> BUNDLED_TCL_LIBRARIES[] = {
    {"TCL_LIBRARY", "tcl"},
    {"TK_LIBRARY", "tk"},
};

// The variables to set for a program in `program_dir`, in the order above:
// each with its folder (program_dir joined with the folder's name), for the
// folders that exist as folders. Nothing for an empty `program_dir`.
std::vector<std::pair<std::string_view, std::filesystem::path>> bundled_tcl_libraries(
    const std::filesystem::path& program_dir);

}  // namespace dvn::gui
