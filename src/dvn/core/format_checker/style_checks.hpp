// Five small checks that turn the statistics of a thesis into findings:
// headings without Word's built-in heading styles, tables that are no
// three-line tables, too many East Asian fonts, too many font sizes, and
// body paragraphs without a first-line indent. Each returns at most one
// finding. The fix restyles the headings and formats the body text; it
// redraws no table border and leaves the fonts and sizes of the rest of the
// document (the cover, the tables, the captions) as they are, so those
// three findings have no fix step.
#pragma once

#include <cstdint>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/stats.hpp"

namespace dvn::format_checker {

// "中" when some heading carries another style than the built-in Heading
// styles (no automatic table of contents then); FixStep::heading_styles.
std::vector<Issue> check_heading_styles(const DiagnosisStats& stats);

// "中" naming the tables (numbered from 1 in document order, empty border
// maps included in the numbering) whose own borders hold a left, right or
// inside vertical line; at most 8 numbers are listed.
std::vector<Issue> check_three_line(const docxutils::TableBorders& tables);

// "中" from 3 distinct East Asian font names up, listing the 6 most common.
std::vector<Issue> check_fonts(const Tally& font_c);

// "低" from 4 distinct font sizes up, listing the 6 most common in whole
// points. A size text that is no whole number of half-points (Word also
// accepts forms such as "12pt") is passed over.
std::vector<Issue> check_sizes(const Tally& sz_c);

// "中" when 5 or more body paragraphs all lack a first-line indent, or 10
// or more do and more than 90 % of them lack one; FixStep::body_text.
std::vector<Issue> check_indent(std::int64_t body_total, std::int64_t body_no_indent);

}  // namespace dvn::format_checker
