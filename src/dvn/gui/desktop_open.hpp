// Handing a web address, a file or a folder to the desktop, which opens it
// with the user's default program (the browser, the file manager).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/process.hpp"

namespace dvn::gui {

// What starts a program detached from an argument vector and returns at
// once; throws when the program cannot be started. The program's own is
// spawn_opener; tests put in one that records the vector.
using Spawner = std::function<void(const std::vector<std::string>&)>;

#ifdef _WIN32
// The desktop's opener: the shell's verb "open" (shell_open).
inline constexpr std::string_view DESKTOP_OPENER = "open";
#else
// The desktop's opener, searched on PATH.
inline constexpr std::string_view DESKTOP_OPENER = "xdg-open";
#endif

// The program's own spawner: base::spawn_detached; on Windows, where the
// shell opens the target itself, shell_open (desktop_win.hpp).
void spawn_opener(const std::vector<std::string>& args);

// Starts the desktop's opener for `target`, as its one argument, through
// `spawn` (never through a shell) and returns without waiting for it. False
// when `target` is empty or the opener cannot be started; what the opener
// then does is not followed up.
bool desktop_open(std::string_view target, const Spawner& spawn = spawn_opener) noexcept;

// Opens the folder that holds the file `path` (made absolute) in the file
// manager, through desktop_open with `spawn`, only when that folder exists
// as a folder. False when it does not or the opener cannot be started.
bool open_folder_of(std::string_view path, const Spawner& spawn = spawn_opener) noexcept;

}  // namespace dvn::gui
