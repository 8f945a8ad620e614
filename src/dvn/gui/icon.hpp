// The application icon.
#pragma once

#include <filesystem>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The icon's file in the assets folder.
inline constexpr std::string_view ICON = "icon.png";

// Sets the PNG `icon` as the icon photo of the toplevel `window` and, with
// `as_default`, of every toplevel made later. The photo image stays in the
// interpreter for the windows that show it. Must come before the
// window is first shown, or the window manager shows the toolkit's icon
// first. Every failure (a missing or unreadable file) is ignored: the window
// keeps the icon it had.
void apply_app_icon(tk::Interp& interp, std::string_view window, const std::filesystem::path& icon,
                    bool as_default = false) noexcept;

}  // namespace dvn::gui
