// Short lines of small type right next to a table or picture: captions or
// source lines typed without a number prefix, which the caption search
// does not recognise. Formatting them as body text would overwrite the
// smaller size the student gave them, so the fix run leaves them alone and
// asks the user about them.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/headings_fix/regions.hpp"

namespace dvn::headings_fix {

// The body-level paragraphs of `root` (the w:document) that are short,
// explicitly smaller than the body text and close to a table or a picture
// paragraph. `body_sz_half_pt` is the body requirement's size in
// half-points: a number, or numeric text read as num() reads it ("24");
// null, 0 and text without a number give the empty set.
//
// A paragraph of the body flow is in the set when all of these hold:
//  * it is no caption or note (cap_targets);
//  * its paragraph index lies after first_chap (when there is one) and
//    before ref_start (when there is one): without first_chap the search
//    starts at the beginning of the document;
//  * it is not inside a table and holds no picture (has_image);
//  * it is no contents paragraph by style or field (is_toc_style,
//    para_has_toc_field) and no structural title;
//  * a table or a picture paragraph lies within two flow positions of it,
//    on either side (empty paragraphs in between count as positions);
//  * its explicit size (para_font_size_half_pt) is below the body size
//    minus one half-point (body 24: 22 and below, not 23); a paragraph
//    without an explicit size is not;
//  * its stripped text has at most 80 characters (an empty one counts).
// Read-only.
// `paragraphs`, when given, are every w:p of `root` in document order
// (document_paragraphs), so that they need not be found again.
docxutils::NodeSet find_small_text_near_objects(
    pugi::xml_node root, const base::Json& body_sz_half_pt, const Regions& regions,
    const std::vector<pugi::xml_node>* paragraphs = nullptr);

}  // namespace dvn::headings_fix
