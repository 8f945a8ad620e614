// The Markdown report that the reference re-formatting prints.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dvn/core/ref_reformat/plan.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"

namespace dvn::ref_reformat {

// Characters of the old and of the new text that the report shows.
inline constexpr std::size_t REPORT_OLD_CHARS = 60;
inline constexpr std::size_t REPORT_NEW_CHARS = 70;

// The report on `results`: the title line "# 参考文献重排报告（GB/T 7714）"
// and an empty line, then per result a line "⚠ [n] (置信度 c)" ("✅"
// without a hint; c as 1.0, 0.8, 0.65; in place of "[n]" the list label
// of an entry that its list numbering labels, "1." or "[1]", as the list
// shows it), "   原：" and the first 60
// characters of the old text, "   新：" and the first 70 characters of the
// new text, then, when `plans` (one per result, or empty when no document
// is written) says the text was left as it was, "   提示：" and the
// plan's report_note, then with a hint "   提示：", the hint and
// "（已挂 Word 批注，正文未写入该文字）", and an empty line. Lines end with a
// line feed. Throws std::invalid_argument when `plans` is neither empty
// nor of the size of `results`.
std::string render(const std::vector<RefResult>& results, std::span<const EntryPlan> plans = {});

}  // namespace dvn::ref_reformat
