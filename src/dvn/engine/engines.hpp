// The engines as plain functions over file paths, for the window: each
// builds the engine's argument list, runs its entry in this process
// (runner.hpp) and returns what it printed. Paths are handed to the engines
// absolute and normalised, so that no file name is ever read as an option.
// The engines' notices go to `diagnostics` (the program's standard error).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/engine/fix_step.hpp"
#include "dvn/engine/runner.hpp"

namespace dvn::engine {

// The profile extraction: runs "format-profile" <template> (never "-o"),
// writes the printed JSON text to `out_json` (atomically, UTF-8, the
// platform's line ends, a file there replaced) and returns it. Throws
// EngineError when the extraction fails (nothing is written);
// std::runtime_error when `out_json` is the template itself or cannot be
// written.
std::string run_build_profile(const std::filesystem::path& template_path,
                              const std::filesystem::path& out_json, std::ostream& diagnostics);

// The diagnosis: runs "format_checker" <path>, with "--profile"
// <profile_path> when that is not empty, and returns the Markdown report.
// When `out_md` is not empty the report is also written there (as above)
// before it is returned. Throws EngineError when the diagnosis fails
// (nothing is written); std::runtime_error when `out_md` is the thesis or
// the profile, or cannot be written.
std::string run_check(const std::filesystem::path& path, const std::filesystem::path& profile_path,
                      const std::filesystem::path& out_md, std::ostream& diagnostics);

// The attempts of the fix of `src` into `dst`: the argument list
// "headings-fix" <src> <dst>, then "--profile" <profile_path> when that is
// not empty, then "--no-comments" unless `add_comments`; first, when
// `report_docx` is not empty, that list with "--report" <report_docx>
// appended (ATTEMPT_WITH_REPORT), then the list alone
// (ATTEMPT_WITHOUT_REPORT).
std::vector<Attempt> fix_attempts(const std::filesystem::path& src,
                                  const std::filesystem::path& dst,
                                  const std::filesystem::path& profile_path,
                                  const std::filesystem::path& report_docx, bool add_comments);

// The fix: runs fix_attempts() in turn (run_attempts, every failed attempt
// appended to the program's fix error log with `src` as given) and returns
// the change list of the first that succeeds. On return `dst` holds the
// corrected copy, and `report_docx` the change report only when the first
// attempt succeeded; `src` is only read. Throws AttemptsFailed with the
// last attempt's message when every attempt failed; std::runtime_error
// when `dst` or `report_docx` is `src` itself (nothing is run).
std::string run_fix_headings(const std::filesystem::path& src, const std::filesystem::path& dst,
                             const std::filesystem::path& profile_path,
                             const std::filesystem::path& report_docx, std::ostream& diagnostics,
                             bool add_comments = true);

// The reference re-formatting: runs "ref-reformat" <src> "-o" <dst> and
// returns the Markdown report. The engine writes `dst` (atomically) only
// when it found reference entries; without any it prints only
// "未检测到参考文献区。" (no reference heading) or the line that says the
// heading's entries were not recognised, and `dst` stays as it was. Throws EngineError when the
// re-formatting fails, `dst` being the source among the reasons (nothing
// is written then).
std::string run_reformat_refs(const std::filesystem::path& src, const std::filesystem::path& dst,
                              std::ostream& diagnostics);

}  // namespace dvn::engine
