// A paragraph's identity as the formatting passes read and write it: its
// own style id, its plain text, and the writer of its paragraph style.
//
// Every function takes a w:p element of a canonical tree (xml.hpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {

// The w:val of the paragraph's own w:pPr/w:pStyle (direct children only);
// nullopt when w:pPr or w:pStyle is missing or w:pStyle has no w:val.
std::optional<std::string> cur_style_id(pugi::xml_node p);
// The same read from the paragraph's w:pPr `ppr` (null when it has none),
// without a copy: a view into the tree.
std::optional<std::string_view> style_id_in(pugi::xml_node ppr) noexcept;

// The texts of every w:t below the paragraph, at any depth and in document
// order, joined without separator: runs in hyperlinks, tracked insertions
// and text boxes anchored in the paragraph count; deleted text and field
// instructions (no w:t) and tabs and breaks add nothing. The same text as
// the paragraph's ParagraphRecord. Empty when there is no w:t.
std::string paragraph_text(pugi::xml_node p);

// Sets the paragraph style to `style_id`: an existing w:pStyle keeps its
// place and only changes its w:val; a missing w:pPr and w:pStyle are added
// at their places (first in the paragraph, first in w:pPr). Nothing else of
// the paragraph changes. An empty `style_id` (a document without a default
// paragraph style) removes the w:pStyle instead: the paragraph is then in
// the style Word gives a paragraph that names none. Throws
// docxutils::XmlError when `p` is no w:p of a tree.
void set_style(pugi::xml_node p, std::string_view style_id);

}  // namespace dvn::headings_fix
