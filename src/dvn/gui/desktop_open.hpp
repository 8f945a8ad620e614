// Handing a web address, a file or a folder to the desktop, which opens it
// with the user's default program (the browser, the file manager).
#pragma once

#include <string_view>

namespace dvn::gui {

// Starts the desktop's opener (xdg-open, found on PATH) for `target`, one
// argument, never through a shell, and returns without waiting for it: the
// opener runs detached, in a session of its own, with its standard streams
// on the null device, and the program never reaps or stops it. False when
// `target` is empty, no opener is installed or it cannot be started; what the
// opener then does is not followed up.
bool desktop_open(std::string_view target) noexcept;

// Opens the folder that holds the file `path` (made absolute) in the file
// manager, through desktop_open, only when that folder exists as a folder.
// False when it does not or the opener cannot be started; never throws.
bool open_folder_of(std::string_view path) noexcept;

}  // namespace dvn::gui
