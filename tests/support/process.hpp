// Running an outside program from a test (LibreOffice, to check that what
// we write opens in another writer).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dvn::testing {

// Runs `args` (the program searched on PATH) through base::run_process:
// in a process group of its own, standard input from /dev/null, the group
// killed after `seconds`; its standard output and then its standard error
// are written to `log`. The exit status, -1 on time-out, -2 when no process
// could be started.
int run_with_timeout(const std::vector<std::string>& args, int seconds,
                     const std::filesystem::path& log);

// Converts `src` with LibreOffice ("soffice" on PATH, headless, a user
// profile of its own in work/"lo-profile") to `format` ("fodt", "doc",
// "docx:MS Word 2007 XML", ...) into the folder work/"out", its output in
// work/"soffice.log". Returns what run_with_timeout returns.
int soffice_convert(const std::filesystem::path& src, const std::string& format,
                    const std::filesystem::path& work, int seconds = 240);

// The text of the log that soffice_convert wrote, for failure messages.
std::string soffice_log(const std::filesystem::path& work);

// The process id that a child wrote into `file` (waiting up to five
// seconds for it to appear); empty when none came.
std::string read_pid(const std::filesystem::path& file);

// True once the process `pid` has ended, within five seconds: gone, or a
// zombie that nobody reaped yet.
bool process_ended(const std::string& pid);

// Whether an executable named `program` is in an absolute folder of PATH.
bool on_path(const std::string& program);

}  // namespace dvn::testing
