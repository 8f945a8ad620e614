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

// A finding; read by position as (severity, message).
struct Issue {
  Severity severity;
  std::string msg;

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
