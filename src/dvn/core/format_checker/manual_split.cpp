#include "dvn/core/format_checker/manual_split.hpp"

#include <algorithm>

namespace dvn::format_checker {

bool is_manual_message(std::string_view msg) noexcept {
  return std::any_of(MANUAL_KW.begin(), MANUAL_KW.end(),
                     [msg](std::string_view kw) { return msg.find(kw) != std::string_view::npos; });
}

IssueSplit split_issues(const std::vector<Issue>& all_issues) {
  IssueSplit out;
  for (const Issue& issue : all_issues) {
    (is_manual_message(issue.msg) ? out.manual : out.automatic).push_back(issue);
  }
  return out;
}

}  // namespace dvn::format_checker
