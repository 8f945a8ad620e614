// The requirements of a Chinese thesis by general rules, which the fix and
// the diagnosis fall back on when the profile gives none.
#pragma once

#include "dvn/core/profile/profile.hpp"

namespace dvn::thesis {

// The body requirement when the profile gives none: 宋体 with Latin text
// in DEFAULT_EN_FONT, 24 half-points (shown as 小四), a first-line indent
// of two characters, line spacing of 360/240 lines. Keys in the order
// zh_font, en_font, sz, size, indent_chars, indent_type, line_rule,
// line_val. A new map on every call, so that a
// run that changes its copy changes no other run's.
profile::LevelSpec generic_body();

// The heading requirement when the profile gives none: {zh_font: 黑体,
// en_font: DEFAULT_EN_FONT}.
profile::LevelSpec generic_heading();

}  // namespace dvn::thesis
