/*
 * Runs the engines in this process by handing each entry point a command-line style argument list
 * and returning the text it printed. Where a function here compares output paths with inputs, it
 * does so before any engine starts. The profile and diagnosis texts are written to disk only after
 * run_engine returns, so an exception from it skips the write. The fix goes through run_attempts,
 * which takes a series of argument lists.
 */
#include "dvn/engine/engines.hpp"

#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/engine/runner.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

namespace {

// Works on the path's text alone, so links stay unresolved and the file need not exist yet:
// "-o.docx" in /w becomes "/w/-o.docx".
std::string arg(const fs::path& path) {
  return base::path_utf8(fs::absolute(path).lexically_normal());
}

void write_text(const fs::path& path, const std::string& text) {
  base::write_output_file(path, base::text_mode(text));
}

}  // namespace

std::string run_build_profile(const fs::path& template_path, const fs::path& out_json,
                              std::ostream& diagnostics) {
  base::refuse_input_as_output(out_json, "profile file", template_path, "template");
  std::string text =
      run_engine(format_profile::main, {"format-profile", arg(template_path)}, diagnostics);
  // Line ends are converted only in what is written; the caller gets the text as the engine
  // printed it.
  write_text(out_json, text);
  return text;
}

std::string run_check(const fs::path& path, const fs::path& profile_path, const fs::path& out_md,
                      std::ostream& diagnostics) {
  std::vector<std::string> args = {"format_checker", arg(path)};
  if (!profile_path.empty()) {
    args.push_back("--profile");
    args.push_back(arg(profile_path));
  }
  // The engine is never told of out_md. Both comparisons come before the run, because the later
  // write would replace the thesis or the profile.
  if (!out_md.empty()) {
    base::refuse_input_as_output(out_md, "report file", path, "thesis");
    if (!profile_path.empty()) {
      base::refuse_input_as_output(out_md, "report file", profile_path, "profile");
    }
  }
  std::string text = run_engine(format_checker::main, args, diagnostics);
  if (!out_md.empty()) write_text(out_md, text);
  return text;
}

// With a profile, a report and no comments, the first list has eight entries and the second six.
std::vector<Attempt> fix_attempts(const fs::path& src, const fs::path& dst,
                                  const fs::path& profile_path, const fs::path& report_docx,
                                  bool add_comments) {
  std::vector<std::string> args = {"headings-fix", arg(src), arg(dst)};
  if (!profile_path.empty()) {
    args.push_back("--profile");
    args.push_back(arg(profile_path));
  }
  if (!add_comments) args.push_back("--no-comments");
  std::vector<Attempt> attempts;
  if (!report_docx.empty()) {
    // Copied before args is moved into the last attempt; the two lists must differ only in the
    // report option.
    std::vector<std::string> with_report = args;
    with_report.push_back("--report");
    with_report.push_back(arg(report_docx));
    attempts.push_back({std::move(with_report), std::string(ATTEMPT_WITH_REPORT)});
  }
  attempts.push_back({std::move(args), std::string(ATTEMPT_WITHOUT_REPORT)});
  return attempts;
}

std::string run_fix_headings(const fs::path& src, const fs::path& dst, const fs::path& profile_path,
                             const fs::path& report_docx, std::ostream& diagnostics,
                             bool add_comments) {
  base::refuse_input_as_output(dst, "corrected copy", src, "thesis");
  if (!report_docx.empty())
    base::refuse_input_as_output(report_docx, "change report", src, "thesis");
  return run_attempts(headings_fix::main,
                      fix_attempts(src, dst, profile_path, report_docx, add_comments),
                      base::path_utf8(src), program_fix_error_log(), diagnostics);
}

// Unlike the fix, this leaves both the comparison of src with dst and the writing of dst to the
// engine.
std::string run_reformat_refs(const fs::path& src, const fs::path& dst, std::ostream& diagnostics) {
  return run_engine(ref_reformat::main, {"ref-reformat", arg(src), "-o", arg(dst)}, diagnostics);
}

}  // namespace dvn::engine
