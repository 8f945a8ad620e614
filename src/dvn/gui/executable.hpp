// The running program's own file.
#pragma once

#include <filesystem>

namespace dvn::gui {

// The absolute path of the running executable, or an empty path when the
// platform cannot give it (on Linux /proc/self/exe, on Windows the module
// file name of the process). Never throws.
std::filesystem::path running_executable() noexcept;

}  // namespace dvn::gui
