// The application icon.
#pragma once

#include <filesystem>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The icon's files in the assets folder.
inline constexpr std::string_view ICON = "icon.png";
inline constexpr std::string_view ICON_ICO = "icon.ico";

enum class IconFile { ico, png, none };

// Which icon file a window takes under the window system `windowing` (what
// "tk windowingsystem" says: "win32", "x11", "aqua"): the .ico first where
// the window system takes it as the icon bitmap (win32), else the .png;
// none when the file it would take is not there. Under X11 an .ico is no
// icon bitmap at all, so there the .png is the one, .ico or not.
IconFile choose_icon(std::string_view windowing, bool ico_exists, bool png_exists) noexcept;

// Sets the PNG `icon` as the icon photo of the toplevel `window` and, with
// `as_default`, of every toplevel made later. The photo image stays in the
// interpreter for the windows that show it. Must come before the
// window is first shown, or the window manager shows the toolkit's icon
// first. Every failure (a missing or unreadable file) is ignored: the window
// keeps the icon it had.
void apply_app_icon(tk::Interp& interp, std::string_view window, const std::filesystem::path& icon,
                    bool as_default = false) noexcept;

// The program's icon from the assets folder `asset_dir`, as choose_icon
// picks it: the .ico as the icon bitmap of `window` and, with
// `as_default`, the default icon bitmap of every later toplevel; or the
// .png through apply_app_icon. When the .ico is there but cannot be
// applied, the window keeps its icon (the .png is not tried). Every
// failure is ignored.
void apply_asset_icon(tk::Interp& interp, std::string_view window,
                      const std::filesystem::path& asset_dir, bool as_default = false) noexcept;

}  // namespace dvn::gui
