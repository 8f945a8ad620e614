// Half-width punctuation after Chinese text becomes full-width in the
// prose paragraphs of the body.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/thesis/fix_plan.hpp"

namespace dvn::headings_fix {

// Replaces the punctuation of the paragraphs in which `plan` finds marks
// to convert (thesis::FixPlan::punctuation: the body's text, as the check
// counts it) with thesis::replace_punct: text node by text node, so that
// no run is merged or loses its formatting. Appends one punctuation
// record (punctuation_record) per paragraph changed, in document order,
// with its paragraph index. A second run over its own output changes
// nothing.
void punctuation_pass(const thesis::FixPlan& plan, std::vector<ChangeRecord>& out);

}  // namespace dvn::headings_fix
