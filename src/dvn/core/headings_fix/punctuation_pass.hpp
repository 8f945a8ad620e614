// Half-width punctuation after Chinese text becomes full-width in the
// prose paragraphs of the body.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/regions.hpp"

namespace dvn::headings_fix {

// Replaces the punctuation of every prose paragraph of the body region of
// `root` (the w:document, changed in place) with
// thesis::replace_punct_in_paragraph: text node by text node, so that
// no run is merged or loses its formatting. A paragraph is left alone when
// it is none of body_text_paragraphs, or thesis::converts_punctuation
// refuses it: it has no text, is a table-of-contents paragraph
// (is_toc_paragraph), a structural title (is_structural_title) or numbered
// like a heading (detect_heading gives a level, whatever its style). Its
// style is not asked otherwise: an unnumbered paragraph in a heading style
// is prose here. The diagnosis counts the marks of the same paragraphs by
// the same rule (thesis::converted_marks).
//
// Returns one punctuation record (punctuation_record) per paragraph
// changed, in document order, with its paragraph index; none without
// first_chap. A second run over its own output changes nothing.
std::vector<ChangeRecord> punctuation_pass(pugi::xml_node root, const Regions& regions);
// The same over `body`, the body_text_paragraphs of the document; the
// records are appended to `out`.
void punctuation_pass(const std::vector<IndexedParagraph>& body, const Regions& regions,
                      std::vector<ChangeRecord>& out);

}  // namespace dvn::headings_fix
