// The two outputs of the diagnosis command line: the check report and the
// JSON summary. The check report is made as typed lines (report_lines),
// which the command line prints as Markdown and the engine layer writes as
// the check report document; neither reads the other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

// Produces the lines of the profile's summary block (the lines that head
// the report when a profile is given). May throw: the report then goes on
// without them.
using SummaryLinesFn = std::function<std::vector<base::ReportLine>(const base::Json& profile)>;

// The check report of `result` for the thesis at `path` (as the user passed
// it; the title shows its file name), as typed lines. With a profile
// (has_profile) it opens with `summary_lines(profile)`, their trailing white
// space removed (base::trim_end; left out, with their empty line, when the
// function is empty or throws), and the template banner; otherwise with
// the generic banner.
std::vector<base::ReportLine> report_lines(std::string_view path, const DiagnosisResult& result,
                                           const base::Json& profile,
                                           const SummaryLinesFn& summary_lines);

// The Markdown of report_lines: lines joined with "\n", no final line end.
std::string render_report(std::string_view path, const DiagnosisResult& result,
                          const base::Json& profile, const SummaryLinesFn& summary_lines);

// The JSON summary, keys in this order: file, table_count, image_count,
// para_count, margins, heading_builtin, heading_custom, font_count,
// sz_count, template_driven, issues, issue_count, severity_counts,
// structural_pages, and with a profile spec_comment_count and
// spec_headings ({"1","2","3"} each {font, size, outline} of the profile's
// headingStyles entry, null where absent).
base::Json json_summary(std::string_view path, const DiagnosisResult& result,
                        const base::Json& profile);

namespace detail {

// An item: icon + " ", the severity in brackets as strong text, " " +
// message (in Markdown "- " + icon + " **[" + severity + "]** " + message).
base::ReportLine item_line(const Issue& issue);

// A margin of twips text in centimetres for the statistics: the text read
// as a whole number (as int() reads it), / 1440 * 2.54, rounded to two
// decimals and written as the shortest float, then "cm" ("2.54cm",
// "3.17cm", "1.0cm"). Text that is no whole number (or beyond 64 bits) is
// returned unchanged, so the line shows what the document holds.
std::string margin_cm_text(std::string_view twips);

// The statistics lines of the report's second section, in order: fonts,
// sizes, first-line indents, margins, heading styles.
std::vector<base::ReportLine> stats_lines(const DiagnosisStats& st);

// The file name of a path: the part after its last separator ("/", and on
// Windows also "\\").
std::string_view base_name(std::string_view path) noexcept;

}  // namespace detail
}  // namespace dvn::format_checker
