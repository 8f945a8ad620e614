// The window's steps over the engines' typed entries: the profile
// extraction, the check, and the fix step, in which the thesis is read
// once, corrected in memory, its references re-set in memory, written
// once, and checked from the tree in memory. The command lines print and
// write what these steps write, from the same functions.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/report_lines.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/engine/runner.hpp"

namespace dvn::engine {

// A thesis read once for the steps that read it: its package, held in
// memory (no handle on the file stays open between steps), and the digest
// of the file's bytes, by which a later step knows that the file still
// holds what was read (its name or time would not tell). The check step
// reads it as it stands; a fix step corrects it in memory, after which it
// is spent.
class OpenedThesis {
 public:
  // Reads the .docx at `docx` (made absolute). Throws what
  // docxutils::Package throws.
  explicit OpenedThesis(const std::filesystem::path& docx);

  const std::filesystem::path& path() const noexcept { return path_; }
  const docxutils::Package& package() const noexcept { return package_; }
  docxutils::Package& package() noexcept { return package_; }
  // Whether `docx` is the file read (the same path, made absolute) and
  // still holds the bytes it held then. False when it cannot be read.
  // Never throws.
  bool holds(const std::filesystem::path& docx) const noexcept;

 private:
  std::filesystem::path path_;
  docxutils::Package package_;
  std::string digest_;
};

// The labels of the fix's two attempts, in the fix error log.
inline constexpr std::string_view ATTEMPT_WITH_REPORT = "模板+修改报告";
inline constexpr std::string_view ATTEMPT_WITHOUT_REPORT = "模板（无修改报告）";

// The line that the change list gains when the references were re-set.
inline constexpr std::string_view REFERENCES_RESET_NOTE = "\n\n> 参考文献已按 GB/T 7714 自动重排。";
// The opening of the note of a reference re-setting that failed, and of a
// check report that could not be made.
inline constexpr std::string_view REFERENCES_SKIPPED = "[参考文献重排跳过] ";
inline constexpr std::string_view CHECK_REPORT_SKIPPED = "[检查报告生成失败，已跳过] ";

// Where the step writes: the corrected copy, the change report and the
// check report of the copy.
struct FixStepFiles {
  std::filesystem::path copy;
  std::filesystem::path change_report;
  std::filesystem::path check_report;
};

// What the step did.
struct FixStepResult {
  // The change list, as headings-fix prints it for `copy` (its manual
  // items those of the copy as written, its references re-set), with
  // REFERENCES_RESET_NOTE when the references were re-set.
  std::string change_list;
  // Whether the references were re-set, and whether the change report and
  // the check report were written.
  bool references_reset = false;
  bool change_report_written = false;
  bool check_report_written = false;
  // The check report of the copy, as format-checker prints it for `copy`;
  // empty when it could not be made.
  std::string check_report;
  // The soft failures, each one line for the debug list: of the
  // references (REFERENCES_SKIPPED, then the error's text) and of the
  // check report (CHECK_REPORT_SKIPPED, then the error's text).
  std::optional<std::string> references_note;
  std::optional<std::string> check_note;
  // What the fix said beside its changes (the optional steps it skipped,
  // the manual items it could not collect, comments that did not reach the
  // copy), in the order met, as headings-fix prints them.
  base::Notices notices;
};

// The fix of the thesis `src` after the profile file `profile_path`
// (empty: the general rules), with Word comments dated `now`:
//  1. the fix in memory;
//  2. the reference list re-set in the corrected tree (one unit: a failure
//     leaves the tree as the fix made it, and is a note);
//  3. the check of the corrected tree (the same findings as the check of
//     the written copy), once: its manual items end the change list and
//     the change report, which is written at `files.change_report`;
//  4. the corrected copy written at `files.copy`, once;
//  5. the check report of the copy from the same check, written as a Word
//     document at `files.check_report` (a failure there is a note).
// Steps 1 to 3 are the attempt with the report (ATTEMPT_WITH_REPORT); when
// it fails, the failure is logged (run_tries) and the attempt without the
// report (ATTEMPT_WITHOUT_REPORT) goes on from the work done: from the
// corrected tree when the fix itself had succeeded, else by a fix run
// again. When both fail, AttemptsFailed is thrown and nothing is left at
// `files.copy`. The failed attempts are said on `diagnostics` (run_tries);
// what the fix says of itself is in the result's notices.
// `src` is only read. Throws base::ArgumentError, before anything is read,
// when an output is `src` or the profile file; what writing the copy
// throws.
FixStepResult run_fix_step(const std::filesystem::path& src,
                           const std::filesystem::path& profile_path, const FixStepFiles& files,
                           std::ostream& diagnostics, std::time_t now = std::time(nullptr),
                           const FixErrorLog& log = program_fix_error_log());

// The same, the thesis `read` by an earlier step serving the fix when it
// holds `src` (OpenedThesis::holds): the file is then not read again.
// Otherwise, and for a second attempt, the thesis is read anew.
FixStepResult run_fix_step(const std::filesystem::path& src, std::optional<OpenedThesis> read,
                           const std::filesystem::path& profile_path, const FixStepFiles& files,
                           std::ostream& diagnostics, std::time_t now = std::time(nullptr),
                           const FixErrorLog& log = program_fix_error_log());

// The profile extraction of the template `template_path`: its profile as
// format-profile prints it (the JSON text and a line end), written to
// `out_json` (atomically, UTF-8, the platform's line ends, a file there
// replaced) and returned. Throws base::ArgumentError when `out_json` is
// the template, what the extraction throws (nothing is written) and what
// writing throws.
std::string extract_profile(const std::filesystem::path& template_path,
                            const std::filesystem::path& out_json);

// A check report: its typed lines, from which its document is written
// (write_check_report), and their text as format-checker prints it.
struct CheckReport {
  std::vector<base::ReportLine> lines;
  std::string text;
};

// The check step: the check report of the thesis `docx` after the profile
// file `profile_path` (empty: the general rules), as format-checker
// prints it for the absolute path of `docx`. Throws what the diagnosis
// throws.
CheckReport check_thesis(const std::filesystem::path& docx,
                         const std::filesystem::path& profile_path);

// The same over a thesis read before, its trees left as they are.
CheckReport check_thesis(const OpenedThesis& thesis, const std::filesystem::path& profile_path);

}  // namespace dvn::engine
