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

namespace dvn::format_checker {

// A severity is one of the four texts below. Other texts can reach the
// sort and the report (findings of other origin); they rank with "info"
// and have no icon.
using Severity = std::string;

inline constexpr std::string_view SEV_HIGH = "高";
inline constexpr std::string_view SEV_MEDIUM = "中";
inline constexpr std::string_view SEV_LOW = "低";
inline constexpr std::string_view SEV_INFO = "info";

// Rank of each severity; a smaller rank sorts first.
inline constexpr std::array<std::pair<std::string_view, int>, 4> SEV_ORDER = {{
    {SEV_HIGH, 0},
    {SEV_MEDIUM, 1},
    {SEV_LOW, 2},
    {SEV_INFO, 3},
}};

// Report icon of each severity: red, yellow and green circles, and the
// information sign with emoji presentation.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> SEV_ICON = {{
    {SEV_HIGH, "\U0001F534"},
    {SEV_MEDIUM, "\U0001F7E1"},
    {SEV_LOW, "\U0001F7E2"},
    {SEV_INFO, "\u2139\uFE0F"},
}};

// A finding; read by position as (severity, message).
struct Issue {
  Severity severity;
  std::string msg;

  friend bool operator==(const Issue&, const Issue&) = default;
};

// The rank of `severity` in SEV_ORDER; 3 (the rank of "info") for a text
// that is not in the table.
int sev_rank(std::string_view severity) noexcept;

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
