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
#include "dvn/core/headings_fix/regions.hpp"

namespace dvn::headings_fix {

// Turns the numbering of the paragraph's own w:pPr/w:numPr into text in
// every paragraph of the body region of `root` (the w:document, changed
// in place) that is not inside a table (tbl_ps), holds no picture
// (has_image), carries no heading style (is_heading_para), is no caption
// or note (cap_targets) and, when it has text, is no table-of-contents
// paragraph (is_toc_paragraph) and no structural title. A paragraph's text
// alone never exempts it; empty paragraphs are treated too.
//
// The label that `labels` gives the paragraph (computed on the document
// before the fix changed it) is written as a new run before the
// paragraph's first run of text, with that run's properties (an empty
// paragraph: at its end, with the properties of its paragraph mark), the
// label's suffix after it (a w:tab, a blank, or nothing); then the w:numPr
// goes. A paragraph keeps its numbering, and makes no record, when its
// label is not certain (nullopt: among them the bullets of a symbol font)
// or when its style chain carries numbering too (removing the w:numPr would
// only move it to the style's list).
//
// A w:numPr whose w:numId is 0 stays: it switches off the numbering that
// the paragraph's style supplies, and removing it would switch that
// numbering on. Numbering taken from a style, and a w:numPr elsewhere
// (inside w:pPrChange), stay as well.
//
// Returns one numbering record (numbering_record, naming the label) per
// paragraph changed, in document order; none without first_chap. A second
// run over its own output changes nothing.
std::vector<ChangeRecord> remove_numbering_pass(pugi::xml_node root, const Regions& regions,
                                                const docxutils::ListLabels& labels);
// The same over `body`, the body_text_paragraphs of the document; the
// records are appended to `out`.
void remove_numbering_pass(const std::vector<IndexedParagraph>& body, const Regions& regions,
                           const docxutils::ListLabels& labels, std::vector<ChangeRecord>& out);

}  // namespace dvn::headings_fix
