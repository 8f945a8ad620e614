// What the window's start-up asks of the operating system: the process's
// preparations before the toolkit loads, and the box that tells the user
// why the window cannot open. On Windows (startup_win.cpp): the taskbar
// identity, the bundled Tcl/Tk libraries, DPI awareness and the native
// error box; elsewhere (startup_posix.cpp) nothing of these.
#pragma once

#include <functional>
#include <string_view>

namespace dvn::gui {

// Shows a start-up failure's message where the user sees it and returns
// once the user has closed it: true then, false when it cannot be shown.
using ErrorBox = std::function<bool(std::string_view message)>;

// The preparations before the toolkit is loaded. On Windows: the taskbar
// identity of the process (SetCurrentProcessExplicitAppUserModelID,
// looked up at run time), and TCL_LIBRARY / TK_LIBRARY set to those of
// the bundled folders beside the executable that exist
// (bundled_tcl_libraries). Every failure is ignored.
void prepare_process() noexcept;

// Declares the process system-DPI-aware, before any window exists. On
// Windows SetProcessDpiAwareness(1) of shcore, looked up at run time;
// every failure (no such library or call, the awareness already set) is
// ignored.
void make_dpi_aware() noexcept;

// The platform's native error box: on Windows a message box with the
// error icon and an OK button; elsewhere none (an empty function), and the
// message goes to standard error.
ErrorBox native_error_box();

}  // namespace dvn::gui
