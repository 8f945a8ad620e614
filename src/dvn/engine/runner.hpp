// The fix runs as a series of attempts (with a change report, then without
// one): run_tries() tries them in order and logs every failure in the fix
// error log.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/cli.hpp"

namespace dvn::engine {

// Where and when failed attempts are logged.
struct FixErrorLog {
  std::function<std::filesystem::path()> path;                   // fix_error_log_path
  std::function<std::chrono::system_clock::time_point()> clock;  // system_clock::now
};

// The log of the program.
FixErrorLog program_fix_error_log();

// Every attempt failed. The message is the last attempt's.
class AttemptsFailed : public std::runtime_error {
 public:
  AttemptsFailed(const std::string& message, std::filesystem::path log_path,
                 std::string log_problem);

  // Whether the log holds a block for every failed attempt, so that the
  // user can be pointed to it.
  bool logged() const noexcept { return log_problem_.empty(); }
  // The log that was written, when it was.
  const std::filesystem::path& log_path() const noexcept { return log_path_; }
  // Why a block could not be written, when one could not.
  const std::string& log_problem() const noexcept { return log_problem_; }

 private:
  std::filesystem::path log_path_;
  std::string log_problem_;
};

// One attempt done in this process: what it does, and the label that the
// log shows for it. `program`, when set, names it in the error line of its
// failure.
struct Try {
  std::string label;
  std::function<void()> run;
  std::string program{};
};

// Runs the tries in order until one returns. A failed try (any
// std::exception it throws) appends one block to the log, with `input`
// and the try's label, and writes "[一键修正异常·已记录到 <log>]", a line
// end and the error's trace to `diagnostics`; a block that cannot be
// written leaves no notice and does not change the outcome. When every try
// failed, throws AttemptsFailed with the last one's message: as it is for
// a try without `program`, else as the error line that the command line
// `program` prints for it (base::run_command), so that its sentence reads
// back alike. What is not a
// std::exception passes through at once, unlogged. Throws
// std::invalid_argument for no tries.
void run_tries(const std::vector<Try>& tries, std::string_view input, const FixErrorLog& log,
               std::ostream& diagnostics);

}  // namespace dvn::engine
