/*
 * Tries a list of alternatives in order and stops at the first that returns. Each std::exception
 * on the way is appended to the log and echoed on the diagnostics stream, while the loop keeps the
 * newest message and the first logging problem. Only when the list is exhausted do these reach the
 * caller, together in one exception.
 */
#include "dvn/engine/runner.hpp"

#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/engine/fix_error_log.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

FixErrorLog program_fix_error_log() {
  return FixErrorLog{fix_error_log_path, [] { return std::chrono::system_clock::now(); }};
}

AttemptsFailed::AttemptsFailed(const std::string& message, fs::path log_path,
                               std::string log_problem)
    : std::runtime_error(message),
      log_path_(std::move(log_path)),
      log_problem_(std::move(log_problem)) {}

namespace {

// Appends the block of a failed attempt; returns why it could not, or
// nothing. Writes the notice only after the block is in the log.
std::string log_failure(const FixErrorLog& log, std::string_view input, std::string_view label,
                        const std::exception& error, fs::path& path, std::ostream& diagnostics) {
  try {
    // Set before the append can fail, so after a problem the caller still holds the path of a log
    // that lacks this block.
    path = log.path();
    const std::string time = local_time_text(log.clock());
    append_fix_error_log(path, fix_error_block(time, input, label, error));
  } catch (const std::exception& e) {
    return e.what();
  }
  diagnostics << "[一键修正异常·已记录到 " << base::path_utf8(path) << "]\n"
              << error_trace(error) << "\n"
              << std::flush;
  return {};
}

}  // namespace

void run_tries(const std::vector<Try>& tries, std::string_view input, const FixErrorLog& log,
               std::ostream& diagnostics) {
  if (tries.empty()) throw std::invalid_argument("run_tries: no attempt");
  std::string last_message;
  fs::path log_path;
  std::string log_problem;
  for (const Try& attempt : tries) {
    try {
      attempt.run();
      return;
    } catch (const std::exception& e) {
      last_message =
          attempt.program.empty()
              ? std::string(e.what())
              : attempt.program + ": " +
                    base::one_line(base::user_error_text(e, input, base::DETAIL_LINE_MARK));
      std::string problem = log_failure(log, input, attempt.label, e, log_path, diagnostics);
      // The first problem stays even if a later block is written: with block 1 lost and block 2
      // written, logged() is still false.
      if (log_problem.empty()) log_problem = std::move(problem);
    }
  }
  // One lost block is enough to withhold the path, so log_path() does not name an incomplete log.
  if (!log_problem.empty()) log_path.clear();
  throw AttemptsFailed(last_message, std::move(log_path), std::move(log_problem));
}

}  // namespace dvn::engine
