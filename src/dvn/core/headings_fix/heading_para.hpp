// Whether a paragraph carries a heading style.
//
// Judged by the paragraph's own style alone, never by its text: the text
// test (detect_heading) takes a numbered enumeration item ("（1）…") for a
// heading. By the time this is asked, the fix run has given every heading
// it recognised its heading style.
#pragma once

#include <pugixml.hpp>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::headings_fix {

// True when the paragraph's own style id (cur_style_id) is one of
// `heading_sids`, names a style of `styles` whose name contains "heading"
// or "标题" in any letter case (heading 1 to heading 9, any name with 标题,
// and also TOC Heading), or is "Heading1", "Heading2" or "Heading3". False
// for a paragraph without a style id or with an empty one.
bool is_heading_para(pugi::xml_node p, const docxutils::StyleMap& styles,
                     const thesis::StyleIds& heading_sids);

}  // namespace dvn::headings_fix
