// One finding of the diagnosis: a severity and a message in Chinese. Every
// check returns a list of findings in its own order; the diagnosis puts the
// lists of all checks together and orders the result by severity with a
// stable sort.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/thesis/severity.hpp"

namespace dvn::format_checker {

// A severity is one of the four texts of thesis/severity.hpp. Other texts
// can reach the sort and the report (findings of other origin); they rank
// with "info" and have no icon.
using Severity = std::string;

// Report icon of each severity: red, yellow and green circles, and the
// information sign with emoji presentation.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> SEV_ICON = {{
    {thesis::SEV_HIGH, "\U0001F534"},
    {thesis::SEV_MEDIUM, "\U0001F7E1"},
    {thesis::SEV_LOW, "\U0001F7E2"},
    {thesis::SEV_INFO, "\u2139\uFE0F"},
}};

// The step of the fix that corrects what a finding reports. A finding of
// a kind that no step corrects (a gap in the heading or reference
// numbering, a missing caption, a table that is no three-line table, the
// fonts and sizes of the whole document, the margins of a thesis fixed
// without a profile) has none: the user must see to it.
enum class FixStep : unsigned char {
  none,
  heading_styles,  // the headings get the school's or Word's heading styles
  headings,        // the headings' fonts, sizes and spacing
  body_text,       // the body text's fonts, sizes, indents and spacing
  structure,       // the titles and text of the structural pages, the
                   // captions, the reference list and what follows it
  list_labels,     // the labels of the body's lists become text
  punctuation,     // half-width marks after Chinese text become full-width
  margins,         // the page margins of the profile
};

// A finding: a severity, its message, and the fix step that corrects it.
// Read by position as (severity, message); the step decides its section
// of the report (manual_split.hpp) and is not part of the JSON form.
struct Issue {
  Severity severity;
  std::string msg;
  FixStep fix = FixStep::none;

  friend bool operator==(const Issue&, const Issue&) = default;
};

// The icon of `severity`; the empty text for one that is not in the table.
std::string_view sev_icon(std::string_view severity) noexcept;

// Orders `issues` by the rank of their severity, keeping the order of
// issues of equal rank.
void sort_by_severity(std::vector<Issue>& issues);

// The same on a copy.
std::vector<Issue> sorted_by_severity(std::vector<Issue> issues);

// {"severity": ..., "msg": ...}, in this key order.
base::Json to_json(const Issue& issue);
base::Json to_json(const std::vector<Issue>& issues);

}  // namespace dvn::format_checker
