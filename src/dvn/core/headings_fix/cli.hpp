// The command line of the fix, "headings-fix":
//
//   headings-fix 输入.docx 输出.docx [--profile 模板画像.json]
//                [--report 修改明细.docx] [--no-comments]
//
// Corrects the thesis into a new copy, prints the change list (headed by
// the profile's summary block when a profile states anything) and, with
// "--report", writes the change report document. The thesis is only read.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/headings_fix/fix.hpp"

namespace dvn::headings_fix {

inline constexpr std::string_view USAGE =
    "用法: headings-fix 输入.docx 输出.docx [--profile 模板画像.json] [--report 修改明细.docx] "
    "[--no-comments]";
inline constexpr std::string_view REPORT_WRITTEN_PREFIX = "[已生成修改明细报告] ";

// What the user must still handle by hand in a corrected thesis, under a
// profile (null for none).
using ManualItemsFn =
    std::function<std::vector<format_checker::Issue>(const docxutils::Package&, const base::Json&)>;

// The paths of one fix: the thesis, the corrected copy, and the profile
// file and the change report when given.
struct FixPaths {
  std::filesystem::path src;
  std::filesystem::path dst;
  std::optional<std::filesystem::path> profile;
  std::optional<std::filesystem::path> report;
};

// Looks at the paths before anything is read or written and returns the
// profile file's JSON (null without one): throws base::ArgumentError when
// the corrected copy is the profile or the thesis, or the report is the
// thesis, the corrected copy or the profile; what the profile file's
// reading throws; what base::output_target throws for either output.
base::Json read_fix_profile(const FixPaths& paths);

// What the user must still see to in a corrected thesis: the manual items
// of its trees in memory under `profile` (`manual_items`; none when that
// throws, an internal error added to `notices`, base::input_failure), then
// the paragraphs the fix could not bring to their requirement.
std::vector<format_checker::Issue> left_to_user(const FixedThesis& fixed, const base::Json& profile,
                                                const ManualItemsFn& manual_items,
                                                base::Notices& notices);

// The change list that the command line prints for a run whose copy is
// `dst`: the profile's summary block when the profile states anything,
// then render_change_list.
std::string change_list_text(const FixResult& result, const std::filesystem::path& dst,
                             const std::vector<format_checker::Issue>& items,
                             const base::Json& profile);

// The entry. `args[1]` is the thesis and `args[2]` the corrected copy,
// whatever they hold; "--profile FILE", "--report FILE" and "--no-comments"
// are recognised as whole arguments anywhere after the name, a value being
// the argument after the first occurrence of its option.
//
// Runs the fix (comments on unless "--no-comments"), collects the manual
// items of the corrected thesis under the same profile, from its trees in
// memory (format_checker::collect_manual_items; none when that fails),
// takes those items followed by the paragraphs the fix could not bring to
// the requirement (FixResult::unresolved), writes the corrected copy and,
// with "--report", the change report, then prints the change list and a
// line end, and with "--report" an empty line and REPORT_WRITTEN_PREFIX
// with the report's path, and then the run's notices on `err`
// (base::print_notices: the fix's, the manual items', the save's).
//
// Returns the exit status: 0 with USAGE and a line end on `out` for
// "--help" or "-h" alone (base::asks_for_help); 1 with them when fewer
// than two paths are given; 0 after the change list; 1 with one error line
// on `err` on any failure. The profile, the options and the report path
// are checked before the fix runs, so their failures write nothing: an
// option without its value, a profile file that is no JSON object, a
// report path that is the thesis, the corrected copy or the profile, a
// corrected copy that is the thesis or the profile. The corrected copy
// and the change report are one unit (base::OutputUnit): both are written
// complete before either is put in place, an older report at the report's
// path is removed first, and a failure of either (the fix, the copy, the
// report) prints nothing on `out` and leaves neither, a file at either
// path before the run standing as it was. Never exits and never throws.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `main` without its error handling (a failure is thrown: base::InputError
// or a class derived from it for a fault of the input or the arguments),
// with the manual items taken from `manual_items`; an exception from it
// counts as no manual items.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const ManualItemsFn& manual_items);

}  // namespace dvn::headings_fix
