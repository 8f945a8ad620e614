// The fourth stage of a fix run: the reference list, the page margins and
// the passes over the body text.
#pragma once

#include <array>
#include <ostream>
#include <string_view>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The line that opens the message of a margin correction that failed.
inline constexpr std::string_view MARGINS_SKIPPED = "[页边距处理跳过] ";

// Runs the fourth stage on `s`, adding its records to s.changes in this
// order:
//  1. with a profile (has_requirements) and a reference heading
//     (ref_start), the reference list as the roles give it
//     (thesis::paragraph_roles: the reference heading and its entries up to
//     reference_end, the next structural title or heading that opens no
//     entry; tables, contents and picture paragraphs are none of them).
//     The heading takes the profile's levels.reference_heading; the
//     entries, and the heading when that is empty, take levels.reference
//     with the hanging indent of their number's width
//     (ref_entry_spec_for_text): the number that the entry's list label
//     shows (thesis::entry_label_number), else the one at the start of its
//     text. A paragraph that para_needs_fix finds off is written
//     (format_runs, set_para_format keeping its style and its list
//     numbering) and gets a "reference_heading" or "reference" record; an
//     empty requirement leaves its paragraphs alone. Neither requirement
//     falls back to spec.cats;
//  2. under the same condition, when the list ended before the end of the
//     document: every paragraph outside tables from the end of the list on
//     (that paragraph included) whose own w:pPr/w:ind has a w:hanging or a
//     w:hangingChars that is not zero loses that w:ind and gets a clean-up
//     record (hanging_cleanup_record); a zero (w:hanging="0", as
//     LibreOffice writes every explicit zero indent) is no hanging indent,
//     a paragraph without text shows none, and a list item (its own
//     w:numPr, numId not 0) keeps the hanging indent that holds its label.
//     The appendix is never touched: from a structural title of the
//     appendix, or a line that begins with 附录 and a Latin letter or digit,
//     up to the next structural title of another page; nor is what the
//     structural pass formats with a requirement of the profile
//     (title_requirement, content_requirement): its indent is the page's,
//     written in this run. No paragraph of the
//     list is touched, so an entry whose text holds 声明 or 攻读 keeps the
//     indent that step 1 gives it;
//  3. with a profile, the margins of every section (fix_sect_margins), one
//     margin record per side changed. When that throws, MARGINS_SKIPPED,
//     the error's message and a line end go to `err`, no margin record is
//     made, and the run goes on (nothing has been changed then);
//  4. always, the punctuation pass, then the numbering pass.
// Throws what the writers and the passes throw.
void fix_references_margins_and_passes(FixState& s, std::ostream& err);

}  // namespace dvn::headings_fix
