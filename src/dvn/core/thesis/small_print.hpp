// Short lines of small type right next to a table or picture: captions or
// source lines typed without a number prefix, which the caption claims do
// not recognise. Formatting them as body text would overwrite the smaller
// size the student gave them, so the fix leaves them as they are and asks
// the user about them, and the diagnosis does not check them as body text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::thesis {

// The size in half-points of the first run below `p` (at any depth, in
// document order) whose own w:rPr has a w:sz whose w:val reads as a whole
// number (Python int(): "24", " 24", "２４"); a run without w:rPr, a w:sz
// without w:val, an empty value and a value that is no whole number
// ("10.5", "12pt") are passed over. Only w:sz counts, not w:szCs. nullopt
// when no run states a usable size: the paragraph takes its size from its
// style.
std::optional<std::int64_t> explicit_font_size(pugi::xml_node p);

// The body-level paragraphs of a thesis that are short, explicitly smaller
// than the body text and close to a table or a picture paragraph, as flags
// by paragraph index. `paras`, `facts` and `flow` are those of the scan of
// the document (scan_document), `roles` their roles in the fix's reading;
// `body_sz_half_pt` is the body requirement's size in half-points (nullopt
// or 0: nothing is small). A paragraph of the body flow is flagged when all
// of these hold:
//  * it is not claimed as a caption or note (roles.captions);
//  * its paragraph index lies after the first chapter heading (when there
//    is one) and before the reference heading (when there is one): without
//    a first chapter the search starts at the beginning of the document;
//  * it is not inside a table and holds no picture;
//  * it is no contents paragraph by style or field (is_toc_style with
//    `heading_sids`, the field of the scan) and no structural title;
//  * a table or a picture paragraph lies within two flow positions of it,
//    on either side (empty paragraphs in between count as positions);
//  * its explicit size (explicit_font_size) is below the body size minus
//    one half-point (body 24: 22 and below, not 23); a paragraph without
//    an explicit size is not;
//  * its stripped text has at most 80 characters (an empty one counts).
// Read-only.
std::vector<bool> small_print_flags(const std::vector<pugi::xml_node>& paras,
                                    const std::vector<docxutils::ParagraphScan>& facts,
                                    const std::vector<docxutils::FlowItem>& flow,
                                    const ThesisRoles& roles, std::optional<double> body_sz_half_pt,
                                    const docxutils::StyleMap& styles,
                                    const StyleIds& heading_sids);

}  // namespace dvn::thesis
