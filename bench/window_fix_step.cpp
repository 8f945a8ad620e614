/*
 * Names the three output files after the source's stem, hands them to the engine's fix step, and
 * turns its flags and notes into a result that lists only the reports written.
 */
#include "window_fix_step.hpp"

#include <iostream>

#include "dvn/base/paths.hpp"
#include "dvn/engine/steps.hpp"

namespace dvn::bench {

namespace fs = std::filesystem;

WindowFixStepOutput run_window_fix_step(const fs::path& src, const fs::path& profile,
                                        const fs::path& out_dir) {
  const std::string stem = base::path_utf8(out_dir / src.stem());
  // The suffixes are joined as UTF-8 text and converted to paths afterwards, so `论文.docx` gives
  // `论文_已修正.docx`.
  const engine::FixStepFiles files{base::utf8_path(stem + "_已修正.docx"),
                                   base::utf8_path(stem + "_修改报告.docx"),
                                   base::utf8_path(stem + "_检查报告.docx")};
  const engine::FixStepResult done = engine::run_fix_step(src, profile, files, std::cerr);
  WindowFixStepOutput out;
  out.thesis = files.copy;
  if (done.change_report_written) out.change = files.change_report;
  if (done.check_report_written) out.check = files.check_report;
  if (done.references_note) out.skipped.push_back(*done.references_note);
  if (done.check_note) out.skipped.push_back(*done.check_note);
  return out;
}

}  // namespace dvn::bench
