// The command line of a Windows child process: Windows hands a program one
// string, which the program's C runtime splits back into its arguments
// (CommandLineToArgvW's rules). Plain text, the same on every system, so
// that the quoting is tested everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {

// `arg` as one argument of a command line: as it is when it is not empty
// and holds no blank, tab, line end or double quote; otherwise in double
// quotes, every quote escaped with a backslash and the backslashes before
// a quote (or before the closing quote) doubled.
std::string quote_windows_argument(std::string_view arg);

// The arguments quoted and joined by blanks.
std::string windows_command_line(const std::vector<std::string>& args);

}  // namespace dvn::base
