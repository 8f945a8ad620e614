// What a styles part says of a style beyond its formatting: its kind and
// whether it is the default paragraph style, and the outline level that a
// w:pPr states. The style map (records.hpp) keeps them for each style.
#pragma once

#include <optional>

#include <pugixml.hpp>

#include "dvn/core/docxutils/records.hpp"

namespace dvn::docxutils {

// The w:type of the w:style element `style`; a style without one is a
// paragraph style.
StyleKind style_kind(pugi::xml_node style);

// Whether the w:style element `style` is marked w:default ("1", "true" or
// "on"): the default style of its kind.
bool marked_default(pugi::xml_node style);

// Whether the w:style element `style` is a paragraph style (its w:type
// "paragraph" or none) marked w:default ("1", "true" or "on").
bool is_default_paragraph_style(pugi::xml_node style);

// The outline level that a w:pPr states directly (0 to 8), nullopt
// otherwise.
std::optional<int> direct_outline_level(pugi::xml_node ppr);

}  // namespace dvn::docxutils
