// Which paragraphs belong to a table of contents, for the formatting
// passes.
//
// The fix run and the passes over the body skip every table-of-contents
// paragraph, so that the entries of a table of contents are not reformatted
// and a contents line such as "1 绪论 … 12" is not taken for the first
// chapter heading. This test is the passes' own: the diagnosis (and the
// fix's search for the reference heading) asks thesis::is_contents_line,
// a different question about a paragraph record. Each caller names the one
// it uses.
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::headings_fix {

// True when a w:instrText anywhere below the paragraph holds "TOC" in any
// letter case: the field code of a table of contents, and the HYPERLINK or
// PAGEREF of its entries to a "_Toc" bookmark. Simple fields
// (w:fldSimple) are not examined.
bool para_has_toc_field(pugi::xml_node p);

// The table-of-contents paragraph test of the passes over the tree
// (thesis::is_toc_paragraph): is_toc_residue of the paragraph's stripped
// text, thesis::is_toc_style of its own style id, or para_has_toc_field.
// (The search for small text near tables and images asks only the last
// two.)
bool is_toc_paragraph(pugi::xml_node p, const docxutils::StyleMap& styles,
                      const thesis::StyleIds& heading_sids = {});

// The same for a paragraph whose paragraph_text the caller has read:
// `text`.
bool is_toc_paragraph(pugi::xml_node p, std::string_view text, const docxutils::StyleMap& styles,
                      const thesis::StyleIds& heading_sids = {});

}  // namespace dvn::headings_fix
