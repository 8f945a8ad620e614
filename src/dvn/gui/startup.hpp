// The window program's start-up: the interpreter, the named fonts and the
// icon on the hidden root, then the main window, then the event loop.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "dvn/gui/startup_platform.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// The message that the window cannot start, written to standard error: for
// no_tk, that this environment lacks the Tk graphics library and how to get
// it; for no_display, that there is no display to open.
std::string startup_error_message(tk::StartError::Kind kind);

// Makes the interpreter through `make`. When the toolkit cannot start
// (`make` throws tk::StartError), the user is told: startup_error_message
// in `box`, when there is one and it can be shown, else on `err` with a
// line end; then, on `err` in either case, "详情：" and the toolkit's
// reason. Returns the interpreter, or null after such a failure. Other
// exceptions of `make` pass.
std::unique_ptr<tk::Interp> start_toolkit(const std::function<std::unique_ptr<tk::Interp>()>& make,
                                          std::ostream& err, const ErrorBox& box);

// Starts the window program and runs it until its window is closed: the
// process's preparations and its DPI awareness (startup_platform.hpp),
// then the toolkit through start_toolkit with the platform's native error
// box. The root window stays hidden until its fonts and icon are set.
// Returns the exit status: 0 once the window has been closed; 1 when the
// window cannot start. Other failures (building the window) are not
// caught here.
int run_window(std::string_view argv0, std::ostream& err);

}  // namespace dvn::gui
