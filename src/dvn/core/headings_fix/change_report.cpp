/*
 * Puts the fix's result into the words and table cells of the change report and hands them to the
 * docx writer. The summary's totals and the record rows both start from all_changes(result), so
 * they describe the same records. Manual items come from the caller and have a count of their own.
 * Whether the format came from a manual form changes the wording in both the summary and the rows.
 */
#include "dvn/core/headings_fix/change_report.hpp"

#include "dvn/base/text.hpp"
#include "dvn/core/headings_fix/change_labels.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

std::vector<std::string> change_report_summary(const FixResult& result, std::size_t manual_count) {
  const StyleInfo& info = result.style_info;
  const ChangeCounts c = count_changes(all_changes(result));
  // After the manual form, the texts that speak of the template speak of
  // what the student typed, or of the school's rules for what the form
  // does not ask about.
  const bool manual = info.manual_form;
  std::vector<std::string> summary;
  if (manual) {
    summary.emplace_back("修改模式：按手动填写的格式要求");
  } else {
    summary.push_back(std::string("修改模式：") +
                      (info.template_exact ? "按学校模板真实样式" : "通用 Heading 样式") + "（" +
                      info.tmpl_name + "）");
  }
  if (claims_used_styles(info)) {
    summary.push_back("套用样式：" + base::join(info.used_styles, ", "));
  }
  // The source named after 按 has three cases: the form's requirements after a manual form, else
  // the template's name with comments and styles when template_comments is set, else its name with
  // styles and paragraph formats.
  std::string totals =
      "共修改 " + std::to_string(c.places) + " 处（" + std::to_string(c.records) + " 条记录：" +
      breakdown(c, " 处") + "）：按" +
      (manual ? std::string(profile::MANUAL_REQUIREMENTS)
              : "「" + info.tmpl_name +
                    (info.template_comments ? "」批注与样式" : "」样式与段落格式")) +
      "统一字体、字号、首行缩进、行距与页边距";
  if (c.image != 0) totals += "，并归一化图片布局（浮动→内嵌/超宽缩放/居中/去固定行距）";
  if (c.numbering != 0) totals += "，并将正文自动编号转为普通文本";
  if (c.punctuation != 0) {
    totals += "，并自动修正中文半角标点（半角逗号/分号/冒号/问号/感叹号/括号→全角）";
  }
  summary.push_back(std::move(totals));
  // This line and the next stand even when their number is 0, unlike the comment and manual lines
  // below.
  summary.push_back("另有 " + std::to_string(info.already_ok) +
                    " 处标题经核对已符合学校样式，无需改动。");
  summary.push_back("已跳过目录域/书签残留 " + std::to_string(result.skipped_residue) +
                    " 处（脏数据，未改动，不影响正文）");
  if (info.comment_count != 0) {
    summary.push_back(
        "已在文档中添加 " + std::to_string(info.comment_count) +
        " 条 Word 批注，说明每处修改；可在 Word 中「审阅→删除→删除所有批注」一键清理。");
  }
  summary.emplace_back(claims_outline(info)
                           ? "✅ 所套样式含 Word 大纲级别，Word 可据此一键生成目录。"
                           : NO_OUTLINE_NOTE);
  if (manual_count != 0) {
    summary.push_back("另有 " + std::to_string(manual_count) +
                      " 项本工具暂不自动修正（表格三线化、结构页等），已列于表格末尾「待手动处理」"
                      "行，需对照" +
                      std::string(manual ? profile::SCHOOL_RULES : "学校模板") + "手动调整。");
  }
  return summary;
}

// Each row from change_report_rows must hold its six cells in this order.
std::vector<report_docx::Column> change_report_columns() {
  return {{"序号", 700},    {"类型", 1000},     {"修改前", 2100},
          {"修改后", 2100}, {"内容摘要", 2260}, {"置信度", 900}};
}

std::vector<std::vector<std::string>> change_report_rows(
    const FixResult& result, const std::vector<format_checker::Issue>& manual_items) {
  std::vector<std::vector<std::string>> rows;
  const std::string manual_cell = result.style_info.manual_form
                                      ? "需对照" + std::string(profile::SCHOOL_RULES) + "手动处理"
                                      : "需对照模板手动处理";
  // Both loops share this number: three records and two manual items are numbered 1 to 3, then 4
  // and 5.
  std::size_t i = 0;
  for (const ChangeRecord& r : all_changes(result)) {
    rows.push_back({std::to_string(++i), std::string(type_label(r)), old_cell(r), new_cell(r),
                    summary_cell(r), std::string(confidence_word(r.conf))});
  }
  for (const format_checker::Issue& item : manual_items) {
    // The last cell, under the confidence column, holds the item's severity here.
    rows.push_back({std::to_string(++i), "待手动处理", "—", manual_cell, item.msg, item.severity});
  }
  return rows;
}

std::filesystem::path build_change_docx(const FixResult& result, const std::filesystem::path& path,
                                        const std::vector<format_checker::Issue>& manual_items) {
  // The count and the rows take the same list, so the summary's number matches the manual rows
  // that end the table.
  return report_docx::write_change_report(
      path, CHANGE_REPORT_TITLE, change_report_summary(result, manual_items.size()),
      change_report_columns(), change_report_rows(result, manual_items));
}

}  // namespace dvn::headings_fix
