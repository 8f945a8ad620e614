// The heading numbering check: chapters 第N章 missing from a run 1 to N,
// and numbered sections (2.1, 2.2, 2.4) that skip a number. It reads the
// texts of the headings only, never their styles or outline levels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

// A section level is judged only with at least this many distinct
// sibling numbers, ...
inline constexpr int GAP_MIN_SIBLINGS = 3;
// ... when they span at most this many numbers (last - first + 1), ...
inline constexpr int GAP_MAX_SPAN = 30;
// ... and it is reported only when one or two numbers are missing.
inline constexpr int GAP_MAX_MISSING = 2;

// Chapter findings ("高" for one or two missing chapters, one "中" finding
// for three or more), then one "低" finding per section level with a gap.
// Only headings are read (their roles in `reading`): a contents line, a
// numbered line of a form or a sentence that begins with 第3章 is none.
// Chapter numbers of any length are handled without enumerating the range
// they span. No fix step corrects a gap: the fix renumbers no heading.
std::vector<Issue> check_headings(const ThesisReading& reading);

namespace detail {

// The decimal forms of `nums` joined with "、".
std::string fmt_nums(const std::vector<std::uint64_t>& nums);

// The chapter number of the number text of a 第N章 heading (ASCII digits
// and the numerals 一 to 十), as a decimal text without leading zeros
// ("0" for zero): digits of any length keep their exact value ("007" is
// "7"), numerals are read as thesis::cn2int reads them.
std::string chapter_number(std::string_view s);

}  // namespace detail
}  // namespace dvn::format_checker
