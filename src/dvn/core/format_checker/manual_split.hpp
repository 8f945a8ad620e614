// The split of the diagnosis findings by what the fix can do: a finding is
// automatic when a step of the fix corrects what it reports (its FixStep),
// manual otherwise. The check report lists the two as its sections (一) and
// (二), and the fix's change list and change report take their manual items
// from here, so that they agree item for item; the corrected copy, checked
// again, has nothing left under (一) that the fix has done.
#pragma once

#include <vector>

#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

// True when no step of the fix corrects `issue`.
inline bool is_manual(const Issue& issue) noexcept { return issue.fix == FixStep::none; }

// The findings the fix handles and those left to the user, each in the
// order of the input (so each stays sorted when the input is).
struct IssueSplit {
  std::vector<Issue> automatic;
  std::vector<Issue> manual;

  friend bool operator==(const IssueSplit&, const IssueSplit&) = default;
};

// Splits `all_issues` by is_manual; the argument is not changed.
IssueSplit split_issues(const std::vector<Issue>& all_issues);

}  // namespace dvn::format_checker
