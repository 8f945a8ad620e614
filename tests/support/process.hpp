// Running an outside program from a test (LibreOffice, to check that what
// we write opens in another writer).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dvn::testing {

// Runs `args` (the program searched on PATH) in a process group of its own,
// standard output and error to `log`, standard input from /dev/null; kills
// the group after `seconds`. The exit status, -1 on time-out, -2 when no
// process could be started.
int run_with_timeout(const std::vector<std::string>& args, int seconds,
                     const std::filesystem::path& log);

// Whether an executable named `program` is on PATH.
bool on_path(const std::string& program);

}  // namespace dvn::testing
