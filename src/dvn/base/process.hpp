// Child processes: an outside program run from an argument vector (never
// through a shell) with its output captured and a time-out, one started
// detached that may outlive the program, and the search for a program on the
// executable search path.
//
// What follows holds for run_process:
// The child runs in a process group of its own (on Windows a job object,
// with no console window), with standard input from the null device and
// both output streams drained while it runs, so that a chatty child never
// blocks on a full pipe. When it ends, whatever it left behind in its group
// is killed; when the time-out passes, the whole group is killed.
//
// On Windows the arguments are UTF-8 and become one command line quoted by
// the rules the child's runtime splits it by (windows_args.hpp).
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
  // The exit code, or (POSIX) 128 + the signal number when a signal ended
  // it.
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

// Ends the process groups of every run_process call that is still waiting
// for its child, from any thread, for a program that is about to leave
// without waiting for them (a converter must not outlive the window). On
// POSIX systems each group gets SIGKILL; its child is reaped by its own
// call, if that still runs. On Windows each child's job object already
// ends its processes when the program's handles close; nothing to do.
// Never throws.
void end_running_processes() noexcept;

// Starts `args` detached and returns as soon as the program has started,
// without waiting for it: it runs in a session of its own, with its standard
// streams on the null device, default signal handling and none of this
// process's other files, and it is nobody's child here (an intermediate
// child, reaped before the call returns, starts it), so it is never left as
// a zombie and is never stopped by the program. For a program that must
// outlive what started it: the desktop's opener and the file manager or
// browser it starts. args[0] is an absolute path, used as it is, or a bare
// name, searched on the PATH of the environment (find_program); the rest
// are its arguments, passed as they are. Throws std::invalid_argument for an
// empty vector or a relative path with a separator, ProcessError when the
// program is not found or cannot be started. On Windows it is started
// without a console, outside the job of this process where that is
// allowed, with its standard streams on the null device.
void spawn_detached(const std::vector<std::string>& args);

// The first regular, executable file named `name` in the folders of
// `search_path` (a PATH value, folders separated by ':', on Windows by ';').
// Relative entries, the empty one included, are skipped: they would name
// whatever the current folder holds. nullopt when there is none, or when
// `name` holds a separator. On Windows, where being executable is a matter
// of the name, `name` is tried with each extension of PATHEXT (".COM;.EXE;
// .BAT;.CMD" when unset) in turn, or as it is when it already ends in one.
std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view search_path);

// This process's executable search path: the value of PATH (UTF-8), empty
// when it is not set.
std::string search_path();

}  // namespace dvn::base
