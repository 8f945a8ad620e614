// The second stage of a fix run: the headings and the body text.
//
// Every paragraph the plan formats as a heading or as body text is brought
// to its requirement, in document order (format_planned): a heading takes
// its level's style and what the requirement of its level asks for, body
// prose the body requirement; a sentence in a heading style is left as it
// is, for the user (thesis::LeftToUser). Captions, structural pages and
// the reference list are left to the later stages.
#pragma once

#include <string_view>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// Runs the stage over the paragraphs of the plan:
//  - contents residue (its role's residue: a contents field, residue text
//    or a contents style) is counted in s.skipped_residue and left alone;
//  - a heading or body paragraph of the plan is formatted
//    (format_planned), with its records;
//  - body prose in small print next to a table or picture
//    (FixPlan::small_print), which the plan leaves alone, gets a
//    suspected_caption record (its size against the body requirement's).
// Records are appended to s.changes in paragraph order. A run over its own
// output adds no record and changes no paragraph. Throws what the writers
// throw (docxutils::XmlError) on a tree that is not canonical; the run
// then ends, nothing having been written.
void fix_paragraphs(FixState& s);

}  // namespace dvn::headings_fix
