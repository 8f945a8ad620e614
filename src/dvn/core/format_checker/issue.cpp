/*
 * Ranks findings and turns them into JSON. A severity outside the table is not an error: the icon
 * lookup returns an empty view for it.
 */
#include "dvn/core/format_checker/issue.hpp"

#include <algorithm>

namespace dvn::format_checker {

std::string_view sev_icon(std::string_view severity) noexcept {
  for (const auto& [sev, icon] : SEV_ICON) {
    if (sev == severity) return icon;
  }
  return {};
}

void sort_by_severity(std::vector<Issue>& issues) {
  // Ranks are compared with a strict less, so equal ranks count as equivalent and stable_sort
  // leaves them in input order; a `<=` would break the ordering the algorithm requires.
  std::stable_sort(issues.begin(), issues.end(), [](const Issue& a, const Issue& b) {
    return thesis::sev_rank(a.severity) < thesis::sev_rank(b.severity);
  });
}

std::vector<Issue> sorted_by_severity(std::vector<Issue> issues) {
  sort_by_severity(issues);
  return issues;
}

base::Json to_json(const Issue& issue) {
  base::Json out = base::Json::object();
  out["severity"] = issue.severity;
  out["msg"] = issue.msg;
  return out;
}

base::Json to_json(const std::vector<Issue>& issues) {
  base::Json out = base::Json::array();
  for (const Issue& issue : issues) out.push_back(to_json(issue));
  return out;
}

}  // namespace dvn::format_checker
