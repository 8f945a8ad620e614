// Checks of a thesis against a school's format profile: the page margins of
// the first section against the margins the template asks for, the headings
// of levels 1 to 3 against their heading style and their level's
// requirement, and the body paragraphs against the body requirement.
//
// Only what a paragraph states itself (its own paragraph properties and the
// properties of its first run) is judged; a value that it only inherits
// from its style is never compared, and a value it does not state raises no
// finding, except a missing line spacing and a body paragraph without any
// first-line indent. Full-width spaces typed at the start of a body
// paragraph count into its first-line indent, as the fix counts them
// (thesis::typed_indent_chars). Profile values that cannot be read (text that holds no
// number, a list where a number belongs) leave their element unchecked. So
// do document values that are not whole numbers (such as "12pt"), except
// for the font size, which is compared as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/format_checker/stats.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

// The headings of levels 1 to 3 and the body text are those of `reading`
// (the fix's reading): a heading is checked against its level's heading
// style and requirement, body text (ThesisReading::body_text) against the
// body requirement; contents lines, captions, small print, display
// equation lines, text-box content and the pages of the front and back
// matter are not checked.
//
// The findings, in the order they are made: margins first ("中",
// FixStep::margins), then per paragraph in document order its heading-style
// finding ("中", FixStep::heading_styles), its first-line indent finding
// ("中", FixStep::body_text) and its element findings ("低", FixStep::
// headings or body_text). The school's heading style of a level is the
// style that the fix gives such a heading, the profile's id resolved
// against the thesis's styles (thesis::resolve_heading_style; the id counts
// as present when its entry carries the definition that the fix copies
// in). Only the margins of `stats` are read. Changes nothing.
std::vector<Issue> template_driven_checks(const ThesisReading& reading, const DiagnosisStats& stats,
                                          const profile::FormatProfile& profile);

namespace detail {

// The w:spacing values that a requirement asks for: `line` (twips for
// "exact" and "atLeast", 240ths of a line for "auto") and `rule`; both
// unset when the requirement's line_rule is none of "exact", "atLeast",
// "auto" and "single", or its line_val is missing or zero (a "single" rule
// needs no value), or the line comes to zero or less (0.5 points under
// "exact" truncate to 0): such a level asks for no line spacing, and its
// line spacing is not checked.
struct LineWant {
  std::optional<std::int64_t> line;
  std::optional<std::string_view> rule;  // "exact", "atLeast" or "auto"

  bool operator==(const LineWant&) const = default;
};
LineWant want_line(const profile::LevelSpec& cs);

}  // namespace detail
}  // namespace dvn::format_checker
