// Whether the heading styles that a fix applied carry an outline level in
// the written output, which decides whether Word can build a table of
// contents from them.
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// Whether the style `sid` of the styles part whose root is `styles_root`
// carries an outline level: it, or a style it is based on, has a
// w:pPr/w:outlineLvl or is named "heading 1" to "heading 9" (trimmed, any
// letter case), which Word gives an outline level of its own. False for a
// style the part lacks; a cycle of w:basedOn ends the walk.
bool style_has_outline(pugi::xml_node styles_root, std::string_view sid);

// For a run whose corrected package is `s.package`: whether every heading
// style it applied carries an outline level in the package's styles part, in
// template and generic mode alike (a template's definition may take its
// level from the style it is based on; a manual profile brings no
// definitions and applies the output's own). The styles applied are those
// of the run's heading records; without any (every heading was in order
// already), the styles of levels 1 to 3 as the thesis resolves them, as far
// as the output defines them. False when there are none, or when the
// styles part cannot be read (a fault of the program is a notice added to
// `notices`, base::input_failure).
bool applied_styles_have_outline(const FixState& s, base::Notices& notices);

}  // namespace dvn::headings_fix
