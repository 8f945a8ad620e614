// The window program's start-up: the interpreter, the named fonts and the
// icon on the hidden root, then the main window, then the event loop.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The message that the window cannot start, written to standard error: for
// no_tk, that this environment lacks the Tk graphics library and how to get
// it; for no_display, that there is no display to open.
std::string startup_error_message(tk::StartError::Kind kind);

// Starts the window program and runs it until its window is closed. The
// root window stays hidden until its fonts and icon are set. Returns the
// exit status: 0 once the window has been closed; 1 when the window cannot
// start, after writing startup_error_message and the toolkit's reason to
// `err`. Other failures (building the window) are not caught here.
int run_window(std::string_view argv0, std::ostream& err);

}  // namespace dvn::gui
