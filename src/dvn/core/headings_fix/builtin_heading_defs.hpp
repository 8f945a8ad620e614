// Definitions of the built-in heading styles for a thesis that lacks them.
//
// In generic mode the fix gives headings the style ids Heading1 to
// Heading3. Word knows these ids only through a definition in the styles
// part: without one it shows the heading as Normal text, with no outline
// level (so no table of contents takes it up), while the change list
// reports the heading restyled. The fix therefore adds a minimal
// definition for each such style it applied.
#pragma once

#include <optional>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/style_defs.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// The id of the thesis's default paragraph style: the first w:style child
// of `styles_root` (a w:styles, or null) with w:type "paragraph" and
// w:default "1", "true" or "on"; nullopt without one.
std::optional<std::string> default_paragraph_style(pugi::xml_node styles_root);

// The definition of the built-in heading style of `level` (1 to 3): a
// paragraph style with w:styleId STYLE_FOR's id, w:name "heading N",
// w:basedOn and w:next `based_on` when given, and w:outlineLvl N - 1 in its
// w:pPr. Throws std::invalid_argument for another level.
std::string builtin_heading_def(std::int64_t level, const std::optional<std::string>& based_on);

// The definitions to add for the heading records of `changes` (kind
// "heading") whose applied style (the record's `new`) is a built-in
// heading id that `styles` (the thesis's) neither holds nor can stand for
// by name (resolve_heading_style finds no "heading N", "标题 N", ... style);
// one per id, in the order of levels, based on default_paragraph_style of
// `styles_root`, with an explicit zero indent (zero_indent_in_style_xml)
// where the profile's heading requirement of the level asks for no indent,
// so that the heading does not take the indent of its base style. Empty
// when every applied style is defined.
StyleDefs builtin_heading_defs(std::span<const ChangeRecord> changes,
                               const docxutils::StyleMap& styles, pugi::xml_node styles_root,
                               const profile::FormatProfile& prof);

}  // namespace dvn::headings_fix
