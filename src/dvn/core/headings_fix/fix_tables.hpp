// The requirements that the fix falls back on when the profile gives no
// body or heading requirement, and the caption, note and reference number
// wordings of its passes, gathered for the fix run. The built-in heading
// styles are the thesis layer's (thesis/builtin_heading.hpp,
// thesis/heading_plan.hpp).
#pragma once

#include "dvn/core/headings_fix/captions.hpp"  // CAP_TABLE_RE, CAP_FIGURE_RE, EN_*_START_RE, NOTE_KEYWORDS
#include "dvn/core/headings_fix/reference_tiers.hpp"  // REF_NUM_RE
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/general_rules.hpp"

namespace dvn::headings_fix {

// The body and heading requirements of the general rules, for a profile
// that gives none (thesis/general_rules.hpp).
using thesis::generic_body;
using thesis::generic_heading;

}  // namespace dvn::headings_fix
