// Automatic list numbering of the body paragraphs that are no headings
// becomes text: the label Word showed is written before the paragraph's
// text and the numbering is removed, so that the reader sees the same
// 「（1）」 as before. Headings keep the numbering their heading style gives
// them.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/thesis/fix_plan.hpp"

namespace dvn::headings_fix {

// Turns the numbering of the paragraph's own w:pPr/w:numPr into text in
// every paragraph whose label `plan` writes as text
// (thesis::FixPlan::label_as_text: the body's text that numbers itself,
// a whole list at a time; thesis::labels_as_text says which).
//
// The label (computed on the document before the fix changed it) is
// written as a new run before the paragraph's first run of text, with
// that run's properties (an empty paragraph: at its end, with the
// properties of its paragraph mark), the label's suffix after it (a w:tab,
// a blank, or nothing); then the w:numPr goes.
//
// Appends one numbering record (numbering_record, naming the label) per
// paragraph changed, in document order. A second run over its own output
// changes nothing.
void remove_numbering_pass(const thesis::FixPlan& plan, std::vector<ChangeRecord>& out);

}  // namespace dvn::headings_fix
