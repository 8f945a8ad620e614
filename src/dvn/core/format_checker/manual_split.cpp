/*
 * Copies findings one by one into two lists, so the caller's list stays usable afterwards.
 */
#include "dvn/core/format_checker/manual_split.hpp"

namespace dvn::format_checker {

IssueSplit split_issues(const std::vector<Issue>& all_issues) {
  IssueSplit out;
  for (const Issue& issue : all_issues) {
    (is_manual(issue) ? out.manual : out.automatic).push_back(issue);
  }
  return out;
}

}  // namespace dvn::format_checker
