// What one fix run hands back: its change records, split by confidence,
// and what the change list and the change report say about the styles and
// comments of the corrected thesis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dvn/base/soft_fail.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/headings_fix/change_record.hpp"

namespace dvn::headings_fix {

// Records of this confidence or more count as applied.
inline constexpr double APPLIED_CONFIDENCE = 0.8;

struct StyleInfo {
  // The ids of the template definitions meant for the styles part (those
  // of the run's prepared definitions), sorted by character code; empty in
  // generic mode. Listed also when the injection failed: read
  // style_injection_failed before claiming them.
  std::vector<std::string> used_styles;
  // True in template mode.
  bool template_exact = false;
  // Template mode: some template definition meant for the styles part
  // carries an outline level. Generic mode: every heading style applied
  // carries one in the output's styles part (outline_levels.hpp).
  bool has_outline = false;
  // Where the heading styles come from.
  std::string tmpl_name;
  // Detected headings that already conformed.
  std::int64_t already_ok = 0;
  // Word comments added to the output; 0 with comments off.
  std::int64_t comment_count = 0;
  // The definitions meant for the styles part (template ones, and the
  // built-in heading styles the thesis lacked) could not be put into it:
  // the output keeps the thesis's styles part, and nothing may then claim
  // used_styles or the outline levels as present in the output.
  bool style_injection_failed = false;
  // The profile is the manual form's (profile::is_manual_profile): the
  // change list and the change report name that form, never a template.
  bool manual_form = false;
  // The template's comments stated requirements (the profile counts more
  // than none): only then does the change report speak of them.
  bool template_comments = false;
};

struct FixResult {
  // Records of conf APPLIED_CONFIDENCE or more, in the order made.
  std::vector<ChangeRecord> applied;
  // The other records, in the order made.
  std::vector<ChangeRecord> low_conf;
  // Table-of-contents residue paragraphs the heading loop skipped.
  std::int64_t skipped_residue = 0;
  StyleInfo style_info;
  // The paragraphs that still show otherwise than required after the fix
  // wrote them, as items for the user (FixStep::none), in document order.
  std::vector<format_checker::Issue> unresolved;
  // The optional steps the run skipped, and its doubts about the copy, in
  // the order met: the command line prints them after the run.
  base::Notices notices;
};

}  // namespace dvn::headings_fix
