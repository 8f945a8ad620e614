// The change list: the fix's printed result, a Markdown text that says
// which heading styles were used, which document was written, how many
// changes of each type were made, one table row per change record, the
// contents residue skipped and the items left to the user.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/headings_fix/fix_result.hpp"

namespace dvn::headings_fix {

// The change list of `result` (the corrected copy written at `dst`, the
// manual items of its diagnosis): lines joined by line feeds, no line feed
// after the last. The records are shown applied first, then low_conf; the
// type labels, confidence words and cells are change_labels'. Record texts
// go in as they are (a "|" in a value is not escaped). The outline claim
// and the template style-id line are left out when the definitions did not
// reach the output (claims_outline, claims_used_styles). After the manual
// form (StyleInfo::manual_form) the lines that speak of the template speak
// of the form's requirements or of the school's rules. Pure: reads its
// arguments only; throws only std::bad_alloc.
std::string render_change_list(const FixResult& result, const std::filesystem::path& dst,
                               const std::vector<format_checker::Issue>& manual_items = {});

}  // namespace dvn::headings_fix
