// Running the console script host without a console window.
//
// Stand-in until base::run_process takes a process-creation flag: the
// script host must run with CREATE_NO_WINDOW so that no console window
// shows, which run_process cannot ask for yet. With that parameter there,
// run_hidden_console() becomes run_process(..., CREATE_NO_WINDOW) and this
// file goes.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/process.hpp"

namespace dvn::engine {

// The command line that hands `args` (UTF-8) to a program that splits its
// command line as the C runtime of Windows does: an argument with no
// space, tab, line feed, vertical tab or double quote, and not empty, as it
// is; any other in double quotes, a quote inside as \", and the
// backslashes before a quote (an inner one or the closing one) doubled.
// Arguments are separated by one space.
std::string windows_command_line(const std::vector<std::string>& args);

#ifdef _WIN32
// The process-creation flag that keeps a console program's window hidden.
inline constexpr unsigned long CREATE_NO_WINDOW_FLAG = 0x08000000;

// The program `name` in the system folder (GetSystemDirectoryW), by its
// absolute path: never one found on the search path or in the current
// folder. Throws base::ProcessError when the system folder is unknown.
std::filesystem::path system_program(std::wstring_view name);

// Runs `program` with `args` (UTF-8) as run_process does, but with the
// flag CREATE_NO_WINDOW: standard input from the null device, both output
// streams captured as bytes (the first base::MAX_CAPTURED_OUTPUT of each),
// the child and whatever it starts in a job that is ended with it. Returns
// its exit code and output; throws base::ProcessError when it cannot be
// started, base::ProcessTimeout when it runs longer than `timeout` (the
// job is then ended).
base::ProcessResult run_hidden_console(const std::filesystem::path& program,
                                       const std::vector<std::string>& args,
                                       std::chrono::milliseconds timeout);
#endif

}  // namespace dvn::engine
