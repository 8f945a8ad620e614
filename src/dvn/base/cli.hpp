// What the engines' command lines share: the entry that turns every failure
// into one error line and a status, and the output-file guard.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {

// An engine's command-line entry: `args[0]` is the program's name, the
// result goes to `out`, notices and error lines to `err`; returns the exit
// status.
using EngineMain =
    std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

// What one call of an entry gave.
struct EngineRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Calls `entry` with `args` and two string streams, in this process and on
// this thread; what the entry throws passes through.
EngineRun call_entry(const EngineMain& entry, const std::vector<std::string>& args);

// Runs `body` and returns its status. An exception becomes one line
// "<program>: <sentence> 详情：<message>" (printable_line) on `err` and status 1: the Chinese
// sentence of its kind (errors.hpp, naming the input args[1]) before its own
// message; <program> is the file name of args[0] (on Windows without a
// final ".exe"), or `fallback_name` when there is none. Never throws.
int run_command(const std::vector<std::string>& args, std::ostream& err,
                std::string_view fallback_name, const std::function<int()>& body);

// Whether `args` asks for the usage: "--help" or "-h" alone after the
// program's name. Given with other arguments, either is a file name like
// any other.
bool asks_for_help(const std::vector<std::string>& args) noexcept;

// The arguments of an engine that reads one input and may write one
// output file: `args[1]` is the input, whatever it holds, and the argument
// after the first "-o" (a whole argument anywhere after the name) the
// output; other arguments are ignored.
struct InputOutputArgs {
  std::filesystem::path input;
  std::string output;  // empty without "-o", or after "-o" ""; no file then
};

// The arguments of `args`; nullopt, a usage error, when no input is named
// or "-o" is the last argument. Throws std::runtime_error (see
// refuse_input_as_output, the input called `input_what`) when the output
// is the input file itself.
std::optional<InputOutputArgs> input_output_args(const std::vector<std::string>& args,
                                                 std::string_view input_what);

// The argument after the first `flag` (a whole argument anywhere after the
// name), nullopt without the flag. Throws ArgumentError "\"<flag>\" needs a
// file name after it" when the flag is the last argument.
std::optional<std::string> flag_value(const std::vector<std::string>& args, std::string_view flag);

// `message` with its line breaks turned into blanks.
std::string one_line(std::string_view message);

// one_line of `message`, its other control characters (C0 but the tab,
// and DEL) written as "\x1b": a line for a terminal, which a name or a
// value from a document cannot turn into commands of the terminal.
std::string printable_line(std::string_view message);

// `text` with the platform's line ends, as files are written.
std::string text_mode(std::string text);

// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);

// Refuses an output file that is the same file on disk as an input, so that
// a command never writes over the user's own file: throws ArgumentError
// "<output_what> "x" is the <input_what> "y"; choose another name".
void refuse_input_as_output(const std::filesystem::path& output, std::string_view output_what,
                            const std::filesystem::path& input, std::string_view input_what);

}  // namespace dvn::base
