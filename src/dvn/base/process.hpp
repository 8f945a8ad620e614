// Child processes: an outside program run from an argument vector (never
// through a shell) with its output captured and a time-out, and the search
// for a program on the executable search path.
//
// The child runs in a process group of its own, with standard input from
// the null device and both output streams drained while it runs, so that a
// chatty child never blocks on a full pipe. When it ends, whatever it left
// behind in its group is killed; when the time-out passes, the whole group
// is killed.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {

// A child that could not be started, or that was stopped at its time-out;
// the message names the program and says which.
class ProcessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ProcessTimeout : public ProcessError {
 public:
  using ProcessError::ProcessError;
};

// The most bytes kept of each output stream; the rest is read and dropped.
inline constexpr std::size_t MAX_CAPTURED_OUTPUT = std::size_t{1} << 20;

struct ProcessResult {
  // The exit code, or 128 + the signal number when a signal ended it.
  int status = 0;
  std::string out;  // the first MAX_CAPTURED_OUTPUT bytes of standard output
  std::string err;  // the same of standard error
};

// Runs `args`: args[0] is the program's path (used as it is, not searched;
// it must name the program, so give an absolute path), the rest its
// arguments. The child inherits the environment. Returns when the child
// has ended. Throws std::invalid_argument for an empty vector,
// ProcessError when the child cannot be started, ProcessTimeout when it
// runs longer than `timeout` (its group is then killed and reaped).
ProcessResult run_process(const std::vector<std::string>& args, std::chrono::milliseconds timeout);

// The first regular, executable file named `name` in the folders of
// `search_path` (a PATH value, folders separated by ':'). Relative entries,
// the empty one included, are skipped: they would name whatever the current
// folder holds. nullopt when there is none.
std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view search_path);

}  // namespace dvn::base
