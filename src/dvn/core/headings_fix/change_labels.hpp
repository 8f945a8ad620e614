// How change records are shown: the one table of type labels, the
// confidence words, the cell texts and the counters that the change list
// (change_list) and the change report (change_report) share, so that the
// two always say the same of a record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/fix_result.hpp"

namespace dvn::headings_fix {

// The label of a level: 0 "正文", 1 "一级", 2 "二级", 3 "三级", any other
// "标题".
std::string_view level_label(std::int64_t level) noexcept;

// The type label of a record, by kind: "margin" 页边距, "image" 图片,
// "punctuation" 标点修正, "reference" 参考文献条目, "reference_heading"
// 参考文献标题, "numbering" 自动编号转正文, the two caption kinds 题注, the
// two note kinds 表/图注, "structural_title" 结构页标题, "structural"
// 结构页正文; any other kind (or none) level_label(level).
std::string_view type_label(const ChangeRecord& r) noexcept;

// Records of this confidence or more are shown as sure ("高"), the others
// as "低（建议复核）"; independent of APPLIED_CONFIDENCE.
inline constexpr double SURE_CONFIDENCE = 0.9;

// What the change list and the change report say when the heading styles
// applied carry no outline level, from which Word builds its contents.
inline constexpr std::string_view NO_OUTLINE_NOTE =
    "⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，Word 可能无法据此自动生成目录。"
    "如需一键出目录，请在 Word 中为这些标题样式设置大纲级别，或手动插入目录。";
std::string_view confidence_word(double conf) noexcept;

// A heading's outline level in words: 0 "正文", 1 to 9 "一级" to "九级".
std::string level_words(std::int64_t level);
// The level change of a heading record whose outline level the fix moved
// (level_before): 「级别 二级 → 一级」; empty for any other record.
std::string level_change(const ChangeRecord& r);

// The 修改后 text: `new`, followed by `new_name` in full-width brackets when
// the two differ; for a heading record the format it asks for and the
// level it moved to (「级别 一级」) after it.
std::string new_cell(const ChangeRecord& r);
// The "before" cell: `old`, and for a heading record the format it
// showed (its deviations' shown values) and the level it moved from after
// it.
std::string old_cell(const ChangeRecord& r);

// The 内容摘要 text: `text`, for a punctuation record with a paragraph
// index headed "[第N段] " with N the index + 1 (the student counts
// paragraphs from 1).
std::string summary_cell(const ChangeRecord& r);

// The counts over the records of one run.
struct ChangeCounts {
  std::int64_t heading = 0;
  std::int64_t body = 0;
  std::int64_t image = 0;
  std::int64_t reference_heading = 0;
  std::int64_t reference = 0;
  std::int64_t caption = 0;  // the caption and the table/figure note kinds
  std::int64_t numbering = 0;
  std::int64_t punctuation = 0;  // marks replaced: the sum of `count`
  std::int64_t margin = 0;
  std::int64_t records = 0;
  std::int64_t places = 0;  // the sum of places()
};

ChangeCounts count_changes(std::span<const ChangeRecord> records);

// The breakdown of `c`: "标题 N", "正文 N", then as far as not 0 "图片 N",
// "参考文献标题 N", "参考文献条目 N", "题注 N", "自动编号转正文 N",
// "标点修正 N", and "页边距 N" last; `unit` follows every number (the change
// list gives none, the change report " 处"). Joined by " / ".
std::string breakdown(const ChangeCounts& c, std::string_view unit);

// The records of a run in the order shown: applied, then low_conf.
std::vector<ChangeRecord> all_changes(const FixResult& result);

// Whether the output may be said to carry the outline levels of the heading
// styles, and to hold the template styles of used_styles: never when the
// definitions did not reach its styles part.
bool claims_outline(const StyleInfo& info) noexcept;
bool claims_used_styles(const StyleInfo& info) noexcept;

}  // namespace dvn::headings_fix
