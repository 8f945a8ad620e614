// A picture of what a window shows, taken from the display and saved as a
// PNG by Tk's own photo writer (no outside screenshot tool).
#pragma once

#include <filesystem>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui::tk {

// Brings the window's drawing up to date (`update`), reads its pixels from
// the display and writes them to `png` (through a temporary file beside it,
// renamed into place). The window must be viewable: on screen, not
// withdrawn. Throws TclError for an unknown window, std::runtime_error when
// the window is not viewable, the display refuses the read or the file
// cannot be written.
void save_window_png(Interp& interp, std::string_view window, const std::filesystem::path& png);

// The same for the whole screen of the root window ".": everything that the
// display shows, the windows of other programs included.
void save_screen_png(Interp& interp, const std::filesystem::path& png);

}  // namespace dvn::gui::tk
