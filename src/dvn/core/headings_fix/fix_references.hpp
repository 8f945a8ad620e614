// The fourth stage of a fix run: the reference list and the page margins.
#pragma once

#include <array>
#include <string_view>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The line that opens the message of a margin correction that failed.
inline constexpr std::string_view MARGINS_SKIPPED = "[页边距处理跳过] ";
// What the notice of the skipped margins says after MARGINS_SKIPPED
// (base::skipped_step).
inline constexpr std::string_view MARGINS_LEFT = "页边距未修改。";

// Runs the fourth stage on `s`, adding its records to s.changes in this
// order:
//  1. the reference heading and the entries as the plan gives them
//     (Treatment::reference_heading, Treatment::reference_entry: the
//     entries with the hanging indent of their number's width), each with
//     a "reference_heading" or "reference" record;
//  2. every paragraph after the reference list that the plan formats
//     nothing else of (FormatPlan::after_references) and that states a
//     hanging indent of its own (thesis::hangs_by_itself) loses its w:ind
//     and gets a clean-up record (hanging_cleanup_record);
//  3. with a profile, the margins of every section (fix_sect_margins), one
//     margin record per side changed. When that throws, a notice of
//     MARGINS_SKIPPED and the error's message is added, no margin record is
//     made, and the run goes on (nothing has been changed then).
// Throws what the writers throw.
void fix_references_and_margins(FixState& s);

}  // namespace dvn::headings_fix
