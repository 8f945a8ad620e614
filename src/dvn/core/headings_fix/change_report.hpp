// The change report: the document twin of the change list, a Word file
// with a title, summary paragraphs and one table row per change record
// and per manual item, in which the user can go through the fix's changes
// one by one.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/headings_fix/fix_result.hpp"
#include "dvn/core/report_docx/report_docx.hpp"

namespace dvn::headings_fix {

inline constexpr std::string_view CHANGE_REPORT_TITLE = "论文格式修改明细（标题与正文）";

// The summary paragraphs of the report of `result` with `manual_count`
// manual items: mode, template style ids (claims_used_styles), the totals
// with their breakdown (" 处" after each number) and the endings of the
// kinds present, headings already in order, residue skipped, comments (when
// any), the outline line (claims_outline), the manual items (when any).
// After the manual form (StyleInfo::manual_form) the mode, the totals and
// the manual items speak of the form's requirements or of the school's
// rules, never of a template.
std::vector<std::string> change_report_summary(const FixResult& result, std::size_t manual_count);

// The columns: 序号 700, 类型 1000, 修改前 2100, 修改后 2100, 内容摘要 2260,
// 置信度 900 (9060 twips in all).
std::vector<report_docx::Column> change_report_columns();

// One row per record (applied, then low_conf; numbered from 1; cells as the
// change list's), then one per manual item ("待手动处理", "—",
// "需对照模板手动处理" (after the manual form "需对照学校格式规定手动处理"),
// the message, the severity), numbered on.
std::vector<std::vector<std::string>> change_report_rows(
    const FixResult& result, const std::vector<format_checker::Issue>& manual_items);

// Writes the change report of `result` at `path` with write_change_report
// and returns `path`. Throws what that throws; nothing new is left at
// `path` then.
std::filesystem::path build_change_docx(
    const FixResult& result, const std::filesystem::path& path,
    const std::vector<format_checker::Issue>& manual_items = {});

}  // namespace dvn::headings_fix
