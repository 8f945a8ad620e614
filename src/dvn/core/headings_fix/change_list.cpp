/*
 * Builds the report as a list of lines and joins them at the end. Applied and low-confidence
 * records are merged first, and both the counts and the table rows come from that one merged list,
 * so they agree. `StyleInfo` decides which claims about styles, outline levels and Word comments
 * appear, and its `manual_form` flag switches the wording between the template and the typed
 * requirements. Skipped residue and manual items add their sections only when there are some.
 */
#include "dvn/core/headings_fix/change_list.hpp"

#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/headings_fix/change_labels.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

std::string render_change_list(const FixResult& result, const std::filesystem::path& dst,
                               const std::vector<format_checker::Issue>& manual_items) {
  const StyleInfo& info = result.style_info;
  const std::vector<ChangeRecord> all = all_changes(result);
  const ChangeCounts counts = count_changes(all);
  // Only the file name goes into the report, not the folder it lies in.
  const std::string file_name = base::path_utf8(dst.filename());

  // After the manual form, the texts that speak of the template speak of
  // what the student typed, or of the school's rules for what the form
  // does not ask about.
  const bool manual = info.manual_form;
  // Used only in the section of manual items near the end.
  const std::string rules(manual ? profile::SCHOOL_RULES : "学校模板");

  std::vector<std::string> lines = {"# 标题样式套用报告", ""};
  if (manual) {
    lines.emplace_back("模式：【按手动填写的格式要求】");
  } else {
    lines.push_back(std::string("模式：") +
                    (info.template_exact ? "【按学校模板真实样式】" : "【通用 Heading 样式】") +
                    "（" + info.tmpl_name + "）");
  }
  if (claims_outline(info)) {
    lines.push_back("已写出新文档：" + file_name + "（Word 现可一键插入目录）");
  } else {
    lines.push_back("已写出新文档：" + file_name);
    lines.emplace_back(NO_OUTLINE_NOTE);
  }
  if (claims_used_styles(info)) {
    lines.push_back(std::string(manual ? "套用的样式 ID：" : "套用的模板样式 ID：") +
                    base::join(info.used_styles, ", "));
  }
  lines.emplace_back();
  // The first number equals the rows of the table below; the second can differ from it, as it sums
  // places() over the records.
  lines.push_back("## 逐条修改清单（共 " + std::to_string(counts.records) + " 条记录、" +
                  std::to_string(counts.places) + " 处：" + breakdown(counts, "") + "）");
  lines.push_back("> 另有 " + std::to_string(info.already_ok) +
                  " 处标题经核对已符合学校样式，无需改动。");
  // The table header is written even when there are no records, so this block tells the reader why
  // no rows follow.
  if (all.empty()) {
    lines.insert(lines.end(),
                 {"⚠ 未检测到需要修正的段落（修改清单为空）。",
                  manual ? "  可能原因：① 论文已符合" + std::string(profile::MANUAL_REQUIREMENTS) +
                               "，确实无需改动；"
                         : "  可能原因：① 论文已符合学校模板格式，确实无需改动；",
                  "  ② 未能识别论文的章标题/正文区（标题无编号或写法特殊，已尝试兜底处理）；",
                  manual ? "  ③ 手动填写的格式要求为空（表单中未填写明确的要求）。"
                         : "  ③ 学校模板画像为空（未提取到明确的格式要求）。",
                  "  若确认论文需要修正，请把本报告连同论文文件发给客服定位。"});
  }
  if (info.comment_count != 0) {
    lines.push_back("> 已在文档中添加 " + std::to_string(info.comment_count) +
                    " 条 Word 批注，说明每处修改（可在 Word 中「删除所有批注」清理）。");
  }
  // The empty line closes the quoted lines above; without it Markdown could take the table header
  // as part of the quote.
  lines.emplace_back();
  lines.emplace_back("| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |");
  lines.emplace_back("|---|------|--------|--------|----------|--------|");
  // Numbering runs on from the applied records into the low-confidence ones: with 3 applied, the
  // first low-confidence record is row 4.
  std::size_t i = 0;
  for (const ChangeRecord& r : all) {
    lines.push_back("| " + std::to_string(++i) + " | " + std::string(type_label(r)) + " | " +
                    old_cell(r) + " | " + new_cell(r) + " | " + summary_cell(r) + " | " +
                    std::string(confidence_word(r.conf)) + " |");
  }
  if (result.skipped_residue != 0) {
    lines.emplace_back();
    lines.push_back("## 已跳过 " + std::to_string(result.skipped_residue) +
                    " 处目录域/书签残留（脏数据，未套样式）");
  }
  if (!manual_items.empty()) {
    lines.emplace_back();
    lines.push_back("## 待手动处理（本工具暂不自动修正，共 " + std::to_string(manual_items.size()) +
                    " 项）");
    lines.emplace_back();
    lines.push_back("> 以下项本工具暂不自动修正，请对照" + rules +
                    "手动调整；与「格式校验报告」的（二）需手动处理项一一对应。");
    lines.emplace_back();
    for (const format_checker::Issue& item : manual_items) {
      lines.push_back("- **[" + item.severity + "]** " + item.msg);
    }
  }
  return base::join(lines, "\n");
}

}  // namespace dvn::headings_fix
