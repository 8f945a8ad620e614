// The severities of a finding about a thesis, and their ranks: the general
// check and the check against a school's profile grade and order their
// findings by the same four texts.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace dvn::thesis {

// Severities, from the most to the least serious. Other texts can reach a
// sort (findings of other origin); they rank with "info".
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

// The rank of `severity` in SEV_ORDER; 3 (the rank of "info") for a text
// that is not in the table.
int sev_rank(std::string_view severity) noexcept;

}  // namespace dvn::thesis
