// The window's fix step as one call, for the benchmark that measures it in
// one process (window_fix_step_main.cpp): the engine layer's fix step
// (engine::run_fix_step), as the window calls it, so that the figure is the
// window's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dvn::bench {

// What one step wrote, and what it skipped.
struct WindowFixStepOutput {
  std::filesystem::path thesis;                 // the corrected copy
  std::optional<std::filesystem::path> change;  // the change report, when written
  std::optional<std::filesystem::path> check;   // the check report of the copy
  // One line per part that failed and was left out, as the window notes it
  // ("[参考文献重排跳过] ..."); the window goes on without it.
  std::vector<std::string> skipped;
};

// The fix step of the thesis `src` after the profile `profile` (empty: the
// general rules) into the existing folder `out_dir`: "<stem>_已修正.docx",
// "<stem>_修改报告.docx" and "<stem>_检查报告.docx", named after `src`. The
// engines' notices go to standard error. Throws what the fix throws; a
// failure of the reference re-setting or of the check report is noted in
// `skipped` instead.
WindowFixStepOutput run_window_fix_step(const std::filesystem::path& src,
                                        const std::filesystem::path& profile,
                                        const std::filesystem::path& out_dir);

}  // namespace dvn::bench
