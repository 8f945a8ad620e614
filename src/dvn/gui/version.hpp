// The program's version: the one version constant, shown in the status bar
// and the About window. Its value is the project version set in CMake.
#pragma once

#include <string_view>

namespace dvn::gui {

inline constexpr std::string_view APP_VERSION = DVN_VERSION;

}  // namespace dvn::gui
