// What the main function of every program does first, so that its command
// line and its console carry UTF-8 on every system.
#pragma once

#include <string>
#include <vector>

namespace dvn::base {

// The program's arguments as UTF-8 text, its name first. On POSIX argv as
// it is; on Windows, where argv holds them in the ANSI code page (which
// loses Chinese file names), taken from the wide command line of the
// process instead (GetCommandLineW, CommandLineToArgvW).
std::vector<std::string> program_arguments(int argc, char** argv);

// On Windows sets the console's output code page to UTF-8, so that the
// UTF-8 the program writes shows as the characters it means; nothing
// elsewhere, where the terminal takes the bytes as they are.
void use_utf8_console();

}  // namespace dvn::base
