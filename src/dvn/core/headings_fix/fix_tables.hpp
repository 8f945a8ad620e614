// The tables that the fix falls back on when the profile names no heading
// styles or gives no body requirement, and the caption, note and reference
// number wordings of its passes, gathered for the fix run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dvn/core/headings_fix/captions.hpp"  // CAP_TABLE_RE, CAP_FIGURE_RE, EN_*_START_RE, NOTE_KEYWORDS
#include "dvn/core/headings_fix/reference_tiers.hpp"  // REF_NUM_RE
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/general_rules.hpp"

namespace dvn::headings_fix {

// A heading style as the change records name it: its id and the name shown.
struct StyleDisplay {
  std::string_view style_id;
  std::string_view name;
};

// The heading levels that have a built-in style, 1 to 3.
inline constexpr std::int64_t BUILTIN_HEADING_LEVELS = 3;

// The built-in heading style id of level 1, 2 and 3 (element level - 1).
inline constexpr std::array<std::string_view, 3> STYLE_FOR = {"Heading1", "Heading2", "Heading3"};

// The built-in heading styles with the names a Chinese Word shows for them.
inline constexpr std::array<StyleDisplay, 3> DISP_GENERIC = {{
    {"Heading1", "标题1"},
    {"Heading2", "标题2"},
    {"Heading3", "标题3"},
}};

// Where the heading styles come from: the built-in ones, or a school
// template whose profile names no source.
inline constexpr std::string_view GENERIC_TEMPLATE_NAME = "通用 Heading 样式";
inline constexpr std::string_view UNNAMED_TEMPLATE_NAME = "学校模板";

// The built-in style id of `level`, or nullopt for a level outside 1 to 3.
std::optional<std::string_view> builtin_heading_style(std::int64_t level) noexcept;

// The body and heading requirements of the general rules, for a profile
// that gives none (thesis/general_rules.hpp).
using thesis::generic_body;
using thesis::generic_heading;

}  // namespace dvn::headings_fix
