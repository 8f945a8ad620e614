/*
 * Builds the whole report as one string; the findings come in by value, so sorting them leaves the
 * caller's list in its own order.
 */
#include "dvn/core/format_check/report.hpp"

#include <algorithm>

#include "dvn/core/thesis/severity.hpp"

namespace dvn::format_check {

std::string render(std::vector<TemplateCheckIssue> issues, std::string_view client_path,
                   bool manual_form) {
  // Both separators count on every platform: "a/b.docx" and "a\b.docx" each give "b.docx". A path
  // that ends in a separator gives an empty name.
  const std::size_t cut = client_path.find_last_of("/\\");
  const std::string_view name =
      cut == std::string_view::npos ? client_path : client_path.substr(cut + 1);

  std::string out = manual_form ? "# 格式诊断报告（对照手动填写的格式要求）\n\n论文："
                                : "# 格式诊断报告（对照学校模板）\n\n论文：";
  out += name;
  out += "\n\n";
  if (issues.empty()) {
    out += "✅ 未发现明显格式规范问题。";
    return out;
  }
  // Must precede the loop, which hands out the numbers: number 1 goes to the first finding with
  // the lowest rank.
  std::stable_sort(issues.begin(), issues.end(),
                   [](const TemplateCheckIssue& a, const TemplateCheckIssue& b) {
                     return thesis::sev_rank(a.sev) < thesis::sev_rank(b.sev);
                   });
  out += "共 " + std::to_string(issues.size()) + " 项问题：\n\n";
  std::size_t n = 0;
  for (const TemplateCheckIssue& issue : issues) {
    out += "**" + std::to_string(++n) + ". [" + issue.sev + "] " + issue.cat + "** — " + issue.msg +
           "\n";
    out += "   → 修正：" + issue.fix + "\n\n";
  }
  // The lines are joined with single line feeds, so the last empty line
  // leaves exactly one line feed at the end.
  out.pop_back();
  return out;
}

}  // namespace dvn::format_check
