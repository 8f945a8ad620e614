// The two outputs of the diagnosis command line: the Markdown check report
// and the JSON summary. The engine layer turns the Markdown into the check
// report document, so its line forms (headings, "> " quotes, "- " items,
// **bold**, `code`, the rule "---") are what that writer receives.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

// Produces the profile's summary block (the Markdown that heads the report
// when a profile is given). May throw: the report then goes on without it.
using SummaryBlockFn = std::function<std::string(const base::Json& profile)>;

// The Markdown report of `result` for the thesis at `path` (as the user
// passed it; the title shows its file name). With a profile (has_profile)
// it opens with `summary_block(profile)`, trailing white space removed
// (left out, with its empty line, when the function is empty or throws),
// and the template banner; otherwise with the generic banner. Lines are
// joined with "\n"; there is no final line end.
std::string render_report(std::string_view path, const DiagnosisResult& result,
                          const base::Json& profile, const SummaryBlockFn& summary_block);

// The JSON summary, keys in this order: file, table_count, image_count,
// para_count, margins, heading_builtin, heading_custom, font_count,
// sz_count, template_driven, issues, issue_count, severity_counts,
// structural_pages, and with a profile spec_comment_count and
// spec_headings ({"1","2","3"} each {font, size, outline} of the profile's
// headingStyles entry, null where absent).
base::Json json_summary(std::string_view path, const DiagnosisResult& result,
                        const base::Json& profile);

namespace detail {

// "- " + icon + " **[" + severity + "]** " + message.
std::string item_line(const Issue& issue);

// A margin of twips text in centimetres for the statistics: the text read
// as a whole number (as int() reads it), / 1440 * 2.54, rounded to two
// decimals and written as the shortest float, then "cm" ("2.54cm",
// "3.17cm", "1.0cm"). Text that is no whole number (or beyond 64 bits) is
// returned unchanged, so the line shows what the document holds.
std::string margin_cm_text(std::string_view twips);

// The statistics lines of the report's second section, in order: fonts,
// sizes, first-line indents, margins, heading styles.
std::vector<std::string> stats_lines(const DiagnosisStats& st);

// The file name of a path: the part after its last separator ("/", and on
// Windows also "\\").
std::string_view base_name(std::string_view path) noexcept;

}  // namespace detail
}  // namespace dvn::format_checker
