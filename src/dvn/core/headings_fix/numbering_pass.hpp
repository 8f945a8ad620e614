// Automatic list numbering leaves the body paragraphs that are no
// headings: the numbers Word generated disappear, the text stays, and
// headings keep the numbering their heading style gives them.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/regions.hpp"

namespace dvn::headings_fix {

// Removes the w:numPr of the paragraph's own w:pPr, whatever it holds,
// from every paragraph of the body region of `root` (the w:document,
// changed in place) that is not inside a table (tbl_ps), holds no picture
// (has_image), carries no heading style (is_heading_para), is no caption
// or note (cap_targets) and, when it has text, is no table-of-contents
// paragraph (is_toc_paragraph) and no structural title. A paragraph's text
// alone never exempts it; empty paragraphs are treated too.
//
// A w:numPr whose w:numId is 0 stays, and makes no record: it switches off
// the numbering that the paragraph's style supplies, and removing it would
// switch that numbering on. Numbering taken from a style, and a w:numPr
// elsewhere (inside w:pPrChange), stay as well.
//
// Returns one numbering record (numbering_record) per paragraph changed,
// in document order; none without first_chap. A second run over its own
// output changes nothing.
std::vector<ChangeRecord> remove_numbering_pass(pugi::xml_node root, const Regions& regions);
// The same over `body`, the body_text_paragraphs of the document; the
// records are appended to `out`.
void remove_numbering_pass(const std::vector<IndexedParagraph>& body, const Regions& regions,
                           std::vector<ChangeRecord>& out);

}  // namespace dvn::headings_fix
