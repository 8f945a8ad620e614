// What a styles part says of a style beyond its formatting: its kind and
// whether it is the default paragraph style, and the outline level that a
// w:pPr states. The style map (records.hpp) keeps them for each style.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// A style's name as names are compared: the w:name trimmed of white space
// and lower-cased, so that Word's built-in names match in any case
// ("heading 1" and "Heading 1"), with the localised names of Word's
// heading styles, and the spelling without the blank, taken for the
// English one ("标题 1", "标题1" and "heading1" are "heading 1"). A style is
// known by this name, never by its id: a thesis saved by WPS calls its
// heading 1 「2」, where Word calls it 「Heading1」 and another thesis's 「2」
// is its heading 2.
std::string style_name_key(std::string_view name);

// The id of the first style of `styles`, in the order of the styles part,
// whose name has the key of `name` (style_name_key); a style without a
// name, or without an id, is passed over. nullopt when there is none, and
// for an empty name.
std::optional<std::string> style_named(const StyleMap& styles, std::string_view name);

// `wanted` when `taken` says it is free, else `wanted` followed by the
// first of 1, 2, 3, ... that gives a free id; "a" for an empty `wanted`.
std::string free_style_id(std::string_view wanted,
                          const std::function<bool(std::string_view)>& taken);

}  // namespace dvn::docxutils
