// Definitions of the built-in heading styles for a thesis that lacks them.
//
// In generic mode the fix gives headings the style ids Heading1 to
// Heading3. Word knows these ids only through a definition in the styles
// part: without one it shows the heading as Normal text, with no outline
// level (so no table of contents takes it up), while the change list
// reports the heading restyled. The fix therefore adds a minimal
// definition for each such style it applied.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::thesis {

// The definition of the built-in heading style of `level` (1 to 3): a
// paragraph style with w:styleId `id` (STYLE_FOR's id when not given: the
// thesis may hold that id for another style), w:name "heading N",
// w:basedOn and w:next `based_on` when given, and w:outlineLvl N - 1 in
// its w:pPr. Throws std::invalid_argument for another level.
std::string builtin_heading_def(std::int64_t level, const std::optional<std::string>& based_on,
                                const std::optional<std::string>& id = std::nullopt);

// The definitions to add for the style ids `applied` (those that the
// headings were given) that are built-in heading ids (`ids`: level -> the
// id the level's built-in style takes in the copy, place_heading_plan;
// STYLE_FOR's for a level it lacks) which
// `styles` (the thesis's) neither holds nor can stand for by name
// (resolve_heading_style finds no "heading N", "标题 N", ... style); one per
// id, in the order of levels, based on the thesis's default paragraph style
// (StyleMap::default_paragraph_style; no base where it has none), with an
// explicit zero indent (with_stated_indent: the definitions state none of
// their own), so that the heading does not take the indent of its base
// style. Empty when every applied
// style is defined.
StyleDefs builtin_heading_defs(const StyleIds& applied, const docxutils::StyleMap& styles,
                               const profile::FormatProfile& prof,
                               const std::map<std::int64_t, std::string>& ids = {});

}  // namespace dvn::thesis
