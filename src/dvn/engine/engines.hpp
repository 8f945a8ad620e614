// The engines as plain functions over file paths, for the window: each
// builds the engine's argument list, runs its entry in this process
// (runner.hpp) and returns what it printed. Paths are handed to the engines
// absolute and normalised, so that no file name is ever read as an option.
// The engines' notices go to `diagnostics` (the program's standard error).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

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

// The reference re-formatting: runs "ref-reformat" <src> "-o" <dst> and
// returns the Markdown report. The engine writes `dst` (atomically) only
// when it found reference entries; without any it prints only
// "未检测到参考文献区。" and `dst` stays as it was. Throws EngineError when the
// re-formatting fails, `dst` being the source among the reasons (nothing
// is written then).
std::string run_reformat_refs(const std::filesystem::path& src, const std::filesystem::path& dst,
                              std::ostream& diagnostics);

}  // namespace dvn::engine
