// Which heading styles the fix applies: the school template's, named in the
// profile's headingStyles (template mode), or the built-in Heading1 to
// Heading3 (generic mode), and how the change records name them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::thesis {

// A heading style as the change records name it: its id and the name
// shown, for the tables below.
struct StyleDisplay {
  std::string_view style_id;
  std::string_view name;
};

// The built-in heading styles (STYLE_FOR) with the names a Chinese Word
// shows for them.
inline constexpr std::array<StyleDisplay, 3> DISP_GENERIC = {{
    {"Heading1", "标题1"},
    {"Heading2", "标题2"},
    {"Heading3", "标题3"},
}};

// Where the heading styles come from: the built-in ones, or a school
// template whose profile names no source.
inline constexpr std::string_view GENERIC_TEMPLATE_NAME = "通用 Heading 样式";
inline constexpr std::string_view UNNAMED_TEMPLATE_NAME = "学校模板";

// A heading style as the change records name it.
struct StyleName {
  std::string style_id;
  std::string name;

  bool operator==(const StyleName&) const = default;
};

struct HeadingPlan {
  // The style ids the profile names as heading styles (entries with a
  // non-empty styleId); empty without a profile.
  StyleIds heading_sids;
  // The levels the profile names each of them for.
  HeadingStyleLevels heading_levels;
  // Heading level -> style id to apply; always holds 1, 2 and 3.
  std::map<std::int64_t, std::string> style_for;
  // The levels that take Word's built-in heading style (no school style
  // names them).
  std::set<std::int64_t> builtin_levels;
  // True in template mode.
  bool template_exact = false;
  // Heading level -> the style's id and display name; holds 1, 2 and 3.
  std::map<std::int64_t, StyleName> disp;
  // Where the styles come from, for the change list.
  std::string tmpl_name;
};

// The plan for `profile` (normalised: its headingStyles in the entry
// form, profile::normalize_heading_styles).
//
// Template mode when the profile states anything and its headingStyles is
// a non-empty map: style_for is style_map_from_profile's; disp holds, per
// entry keyed by its level, (styleId, its name when not empty, else the
// styleId), entries without a styleId included; tmpl_name is
// template_name of the profile's source, or UNNAMED_TEMPLATE_NAME without
// one. A level 1 to 3 that style_for lacks then gets its built-in style,
// and, when disp lacks the level too, the built-in pair (("Heading2",
// "标题2")).
//
// Generic mode otherwise: style_for STYLE_FOR, disp DISP_GENERIC, tmpl_name
// GENERIC_TEMPLATE_NAME.
//
// Throws profile::ProfileError (std::runtime_error from
// style_map_from_profile), naming the key, for a headingStyles key that is
// no whole number.
HeadingPlan plan_heading_styles(const profile::FormatProfile& profile);

// `plan` with the ids of the corrected copy of the thesis whose styles are
// `thesis`: each school style id that `placed` gives a place
// (place_style_defs) becomes that place's id, in style_for, heading_sids,
// heading_levels and disp alike; a built-in level's style is the thesis's
// first style named "heading N" (docxutils::style_named: also 「标题 N」),
// else a school definition of that name, else Word's id of the level
// (STYLE_FOR) when neither the thesis nor `placed` holds it, else a fresh
// id (docxutils::free_style_id). Ids the profile names without a
// definition stay. So a second fix, which finds every style by its name,
// gives each level the same id.
void place_heading_plan(HeadingPlan& plan, const PlacedStyleDefs& placed,
                        const docxutils::StyleMap& thesis);

// The last component of a template path: the text after the last "\" or
// "/", and after a leading drive letter and colon ("C:模板.docx" gives
// "模板.docx").
std::string template_name(std::string_view source);

}  // namespace dvn::thesis
