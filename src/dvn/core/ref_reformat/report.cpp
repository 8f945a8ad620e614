/*
 * Builds the report as a list of lines, one block per result, and joins them at the end. Plans are
 * matched to results by position, so the two sizes are compared before any plan is read.
 */
#include "dvn/core/ref_reformat/report.hpp"

#include <stdexcept>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::ref_reformat {
namespace {

constexpr std::string_view TITLE = "# 参考文献重排报告（GB/T 7714）";
constexpr std::string_view HINT_SUFFIX = "（已挂 Word 批注，正文未写入该文字）";

}  // namespace

std::string render(const std::vector<RefResult>& results, std::span<const EntryPlan> plans) {
  if (!plans.empty() && plans.size() != results.size()) {
    throw std::invalid_argument("render: " + std::to_string(plans.size()) + " plans for " +
                                std::to_string(results.size()) + " entries");
  }
  std::vector<std::string> lines = {std::string(TITLE), ""};
  for (std::size_t i = 0; i < results.size(); ++i) {
    const RefResult& r = results[i];
    // The number as the list shows it: its label, else the typed mark.
    const std::string number = r.label.empty() ? "[" + r.num + "]" : r.label;
    // The sign depends on whether there is a hint, not on the confidence: a low confidence without
    // a hint still shows the tick.
    lines.push_back(std::string(r.warn ? "⚠" : "✅") + " " + number + " (置信度 " +
                    base::float_repr(base::round_half_even(r.conf, 2)) + ")");
    lines.push_back("   原：" + std::string(base::cp_prefix(r.old, REPORT_OLD_CHARS)));
    lines.push_back("   新：" + std::string(base::cp_prefix(r.new_text, REPORT_NEW_CHARS)));
    if (!plans.empty()) {
      if (const std::optional<std::string_view> note = report_note(plans[i])) {
        lines.push_back("   提示：" + std::string(*note));
      }
    }
    if (r.warn) lines.push_back("   提示：" + *r.warn + std::string(HINT_SUFFIX));
    // The join puts line feeds only between elements, so this empty last element is what ends the
    // text with a line feed. Without results the empty line after the title does the same.
    lines.push_back("");
  }
  return base::join(lines, "\n");
}

}  // namespace dvn::ref_reformat
