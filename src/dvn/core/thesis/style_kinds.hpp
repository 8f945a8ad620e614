// What a paragraph's own style says of it: a contents style, or a heading
// style. Judged by the style's id and name alone, never by the text.
#pragma once

#include <string_view>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::thesis {

// True when `style_id` names a table-of-contents style: its name in
// `styles` (the empty text when the map lacks the id or the name) begins
// with the word "toc" in any letter case (the names toc 1, TOC 2 and TOC
// Heading; not toc1), contains "目录", or contains "table of contents"
// after lower-casing. False for an empty id, and for an id in
// `heading_sids`: some school templates name their real heading styles
// like contents styles ("toc 1"), and those stay headings.
bool is_toc_style(std::string_view style_id, const docxutils::StyleMap& styles,
                  const StyleIds& heading_sids = {});

// The contents test of the fix: a contents field (`toc_field`, a TOC field
// code below the paragraph), contents residue in the stripped `text`
// (is_toc_residue), or a contents style (is_toc_style with
// `heading_sids`).
bool is_toc_paragraph(std::string_view text, std::string_view style_id, bool toc_field,
                      const docxutils::StyleMap& styles, const StyleIds& heading_sids = {});

// True when the style id `style_id` is one of `heading_sids`, or names a
// style of `styles` whose name contains "heading" or "标题" in any letter
// case (heading 1 to heading 9, any name with 标题, and also TOC Heading).
// The id itself says nothing. False for an empty id.
bool is_heading_style(std::string_view style_id, const docxutils::StyleMap& styles,
                      const StyleIds& heading_sids);

}  // namespace dvn::thesis
