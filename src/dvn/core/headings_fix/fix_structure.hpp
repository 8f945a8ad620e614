// The third stage of a fix run: the captions and notes of tables and
// figures, the footnotes and the structural pages, as the plan gives them.
#pragma once

#include <cstddef>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// Formats the captions and notes that the plan formats (Treatment::caption:
// a table's, a figure's and their notes', where the profile states their
// requirement), each with a record of its kind.
void format_captions_and_notes(FixState& s);

// Formats the thesis's "word/footnotes.xml" with the profile's footnote
// requirement (formatted_footnotes) and puts the new part into s.package,
// which writes it with the output; only when the part changed. Nothing
// without a footnote requirement or a footnotes part. Any error while
// reading, parsing, formatting or writing the part is swallowed: the part
// then goes to the output as the thesis has it and the run goes on (one
// that is no input error is a notice, base/soft_fail.hpp). Makes no
// change record.
void format_footnotes(FixState& s);

// Formats the titles and the content of the structural pages as the plan
// gives them (Treatment::title, Treatment::page), each with a
// "structural_title" or "structural" record; with comments on and a
// profile, a "keywords_note" record for every keywords line outside
// tables, and an "appendix_note" after each appendix title.
void format_structural_pages(FixState& s);

// The stage: format_captions_and_notes, format_footnotes and
// format_structural_pages, in this order. Throws what the writers throw.
void fix_captions_notes_and_structure(FixState& s);

}  // namespace dvn::headings_fix
