/*
 * Compares counts gathered beforehand with fixed thresholds and words the result as a finding. The
 * functions share no state and may be called in any order; an empty vector means there is nothing
 * to report. Where a message lists examples, the list is capped but the total beside it is not.
 */
#include "dvn/core/format_checker/style_checks.hpp"

#include <cstddef>
#include <optional>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::format_checker {
namespace {

constexpr std::size_t kMaxTablesShown = 8;
constexpr std::size_t kMaxListed = 6;

// Two overloads because the counts come as std::int64_t and as std::size_t; a plain int argument
// would be ambiguous between them.
std::string num(std::int64_t n) { return std::to_string(n); }
std::string num(std::size_t n) { return std::to_string(n); }

}  // namespace

std::vector<Issue> check_heading_styles(const DiagnosisStats& stats) {
  const std::int64_t tot = stats.heading_builtin + stats.heading_custom;
  // A single custom heading is enough: 8 built-in and 2 custom ones give a finding that names 10,
  // 2 and 8.
  if (tot <= 0 || stats.heading_custom <= 0) return {};
  return {{std::string(thesis::SEV_MEDIUM),
           "检测到 " + num(tot) + " 处文本层级标题，其中 " + num(stats.heading_custom) +
               " 处使用「自定义样式」、仅 " + num(stats.heading_builtin) +
               " 处使用 Word 内置 Heading 样式 → "
               "文档大概率无法直接自动生成目录，建议用 headings-fix 套标题样式。",
           FixStep::heading_styles}};
}

std::vector<Issue> check_three_line(const docxutils::TableBorders& tables) {
  std::size_t bad = 0;
  std::string shown;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const docxutils::BorderMap& b = tables[i];
    // An empty map takes its borders from a table style, or has none: it
    // cannot be judged, but it keeps its number.
    if (b.empty()) continue;
    // Only vertical lines decide; a table with extra horizontal lines passes.
    if (!b.left && !b.right && !b.insideV) continue;
    if (bad < kMaxTablesShown) {
      if (bad) shown += "、";
      shown += num(i + 1);
    }
    // Counting goes on past the listed numbers, so ten such tables show eight numbers followed by
    // " 等 10 个".
    ++bad;
  }
  if (bad == 0) return {};
  const std::string suffix = bad > kMaxTablesShown ? " 等 " + num(bad) + " 个" : "";
  return {{std::string(thesis::SEV_MEDIUM),
           "共 " + num(bad) + " 个表格含左右边线或竖线（非标准三线表特征，表 " + shown + suffix +
               "）；三线表应仅含顶线/底线/栏目线三条横线，无左右边线、无竖线。"}};
}

std::vector<Issue> check_fonts(const Tally& font_c) {
  if (font_c.size() < 3) return {};
  std::string list;
  for (const auto& [name, count] : font_c.most_common(kMaxListed)) {
    if (!list.empty()) list += "、";
    list += name + "(" + num(count) + ")";
  }
  return {{std::string(thesis::SEV_MEDIUM),
           "中文字体疑似随意混用：检测到 " + num(font_c.size()) + " 种（" + list +
               "）。中文正文通常应统一（如正文宋体、英文 Times New Roman），标题可用黑体。"}};
}

std::vector<Issue> check_sizes(const Tally& sz_c) {
  // Only whole numbers of half-points are sizes that can be listed.
  Tally sizes;
  for (const auto& [text, count] : sz_c.items()) {
    // A text that fails py_int does not count towards the threshold either: "24", "28", "32" and
    // "12pt" leave three sizes and no finding.
    if (base::py_int(text)) sizes.add(text, count);
  }
  if (sizes.size() <= 3) return {};
  std::string list;
  for (const auto& [text, count] : sizes.most_common(kMaxListed)) {
    if (!list.empty()) list += "、";
    // The dereference relies on the filter above, which let only texts that py_int can read into
    // `sizes`. The value is in half-points, so "24" is shown as 12pt.
    list += num(profile::half_points_to_whole_pt(*base::py_int(text))) + "pt";
  }
  return {
      {std::string(thesis::SEV_LOW), "字号种类较多（" + num(sizes.size()) + " 种：" + list +
                                         "），正文与标题应明显分层（如正文小四/12pt、一级标题小二/"
                                         "18pt）。"}};
}

std::vector<Issue> check_indent(std::int64_t body_total, std::int64_t body_no_indent) {
  // The minimum of 5 keeps very short texts quiet, and also an empty one, where 0 == 0 would
  // otherwise hold.
  if (body_total >= 5 && body_no_indent == body_total) {
    return {{std::string(thesis::SEV_MEDIUM),
             "正文段落（共 " + num(body_total) +
                 " 段）均未设置首行缩进，中文正文通常需首行缩进 2 "
                 "字符（firstLineChars=200）。",
             FixStep::body_text}};
  }
  // The share must exceed 90 %: 9 of 10 is not more than 9.0 and passes, while 10 of 11 is more
  // than 9.9 and is reported. 10 of 10 has already returned above.
  if (body_total >= 10 &&
      static_cast<double>(body_no_indent) > 0.9 * static_cast<double>(body_total)) {
    return {{std::string(thesis::SEV_MEDIUM),
             "绝大多数正文段落（" + num(body_no_indent) + "/" + num(body_total) +
                 "）未设置首行缩进，中文正文通常需首行缩进 2 字符。",
             FixStep::body_text}};
  }
  return {};
}

}  // namespace dvn::format_checker
