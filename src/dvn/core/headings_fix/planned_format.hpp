// The step that every pass over formatted paragraphs shares: a paragraph
// brought to what the plan says of it (thesis::FormatPlan), when it shows
// otherwise, and the change recorded.
#pragma once

#include <cstddef>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// Formats paragraph `i` as s.plan says: its style first, where the plan
// gives it one and it has another; then what its requirement asks for and
// it does not show (write_look, read through s.look()). Records, when
// anything changed: a heading record (the style before and after, and the
// deviations written), or the format record of its treatment (kind::BODY,
// the caption kinds, kind::STRUCTURAL_TITLE, kind::STRUCTURAL,
// kind::REFERENCE_HEADING, kind::REFERENCE) whose old and new are the
// deviations' values; the blanks taken from the start of its text, a typed_indent_record; what
// still deviates, an item of s.unresolved. A heading that conforms counts
// in s.already_ok. Returns whether the paragraph changed; a paragraph the
// plan does not format is left alone.
bool format_planned(FixState& s, std::size_t i);

}  // namespace dvn::headings_fix
