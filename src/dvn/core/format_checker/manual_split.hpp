// The split of the diagnosis findings by what the fix can do. The fix
// corrects heading styles, body formatting, captions, punctuation, margins
// and the reference list; it does not redraw table borders as three-line
// tables and leaves the structural pages (cover, declaration, contents,
// appendix) alone. A finding that speaks of one of those is manual, every
// other one is automatic. The check report and the fix's change list both
// take their manual items from here, so that they agree item for item.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

// Words that make a finding manual, matched as plain substrings of the
// message (also inside document text that the message quotes).
inline constexpr std::array<std::string_view, 7> MANUAL_KW = {
    "三线", "表格线", "封面", "声明", "结构页", "附录", "原创性声明"};

// True when some word of MANUAL_KW occurs in `msg`, byte for byte.
bool is_manual_message(std::string_view msg) noexcept;

// The findings the fix handles and those left to the user, each in the
// order of the input (so each stays sorted when the input is).
struct IssueSplit {
  std::vector<Issue> automatic;
  std::vector<Issue> manual;

  friend bool operator==(const IssueSplit&, const IssueSplit&) = default;
};

// Splits `all_issues` by is_manual_message of each message; the argument
// is not changed.
IssueSplit split_issues(const std::vector<Issue>& all_issues);

}  // namespace dvn::format_checker
