// The optional steps of a run that fail softly: a step that cannot be done
// (the pictures, the margins, the footnotes, the template's styles, ...) is
// skipped and the run goes on without it. An input error (a damaged part, a
// profile value that cannot be used) is the step's own business and is
// reported as the step says; any other exception is a fault of the program,
// said as such on the error stream so that it is not mistaken for a fault
// of the thesis.
//
// The fuzz build (compiled with DVN_FUZZ_SOFT_FAIL_ABORTS) aborts on such a
// fault after saying it, so that the fuzzer keeps the input as a finding.
#pragma once

#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {

// What a run says beside its result: a step it skipped and why, or a doubt
// about what it wrote. The stages collect their notices and hand them up
// with their result, so that a command line prints them after the run
// (after the error line of a run that fails, never before it) and the
// window lists them with its step's notes.
struct Notice {
  enum class Kind {
    step_skipped,    // an optional step skipped on a fault of the input
    internal_error,  // an optional step skipped on a fault of the program
    warning,         // about the output (comments that did not reach it, ...)
  };
  Kind kind;
  // The one line that a command line prints for it, without a line end.
  std::string line;

  bool operator==(const Notice&) const = default;
};
using Notices = std::vector<Notice>;

// The notice of an optional step skipped on the fault of the input `e`:
// `step` (its skip prefix), `left` (what the run left undone, one
// sentence), DETAIL_LINE_MARK and the error's own line. It says what was
// skipped, and never asks to save the thesis again: the run succeeds.
Notice skipped_step(std::string_view step, std::string_view left, const std::exception& e);

// Writes each notice's line (printable_line) and a line end on `out`.
void print_notices(const Notices& notices, std::ostream& out);

// The words that start the line of a skipped step's internal error.
inline constexpr std::string_view INTERNAL_ERROR_SKIPPED = "内部错误（已跳过此步）";

// The class of `e` as the program names it ("std::out_of_range").
std::string exception_class(const std::exception& e);

// For a catch block of a soft-fail site: true when `e` is an InputError
// (the caller reports it as the step does). Otherwise adds the
// internal_error notice "<step>内部错误（已跳过此步）<class>: <message>" to
// `notices` and returns false (the fuzz build says it on the error stream
// and aborts instead of returning). `step` names the step, as its skip
// prefix ("[图片归一化跳过] ") or empty.
bool input_failure(const std::exception& e, Notices& notices, std::string_view step = {});

}  // namespace dvn::base
