// The third stage of a fix run: the captions and notes of tables and
// figures, the footnotes, and the structural pages. It runs on the tree as
// the paragraph stage left it; every requirement it applies comes from the
// profile's `levels` map alone, never from spec.cats.
#pragma once

#include <cstddef>
#include <ostream>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The longest figure caption or figure note (in characters, stripped) that
// is formatted; a longer one reads as prose that happens to start like a
// caption. Table captions and notes have no limit.
inline constexpr std::size_t FIGURE_CAPTION_MAX_CHARS = 60;

// Formats the caption and note paragraphs of the body region (cap_targets)
// with the `levels` entry of their category ("table", "figure",
// "table_note", "figure_note"; a missing one leaves its kind alone): a
// paragraph outside tables, in the body region and no content of a
// structural page (Regions::page_ps), a figure kind of at most
// FIGURE_CAPTION_MAX_CHARS characters, holding no picture, formatted when
// it needs it, with a record of its kind. Nothing without a profile.
void format_captions_and_notes(FixState& s);

// Formats the thesis's "word/footnotes.xml" with the `levels` entry
// "footnote" (formatted_footnotes) and puts the new part into s.package,
// which writes it with the output; only when the part changed. Nothing
// without a profile, a footnote requirement or a footnotes part. Any error
// while reading, parsing, formatting or writing the part is swallowed: the
// part then goes to the output as the thesis has it and the run goes on
// (one that is no input error is said on `err`, base/soft_fail.hpp).
// Makes no change record.
void format_footnotes(FixState& s, std::ostream& err);

// The stage: format_captions_and_notes, format_footnotes and
// format_structural_pages (structural_pages.hpp), in this order. Rewritten
// parts other than the main part (the footnotes) go into s.package with
// put(); the output stage writes them. Throws what the caption and
// structural steps throw.
void fix_captions_notes_and_structure(FixState& s, std::ostream& err);

}  // namespace dvn::headings_fix
