/*
 * Pins the Markdown change list as exact text. The tests fill a FixResult by hand with applied
 * records, low-confidence records and style information, then pass it with the manual items to
 * render_change_list. They compare the whole string, or its head up to the first section, so a
 * changed word, count or blank line fails. No document is opened, and the output path matters only
 * for the file name it shows. The label table at the end checks type_label on its own.
 */
#include "dvn/core/headings_fix/change_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/headings_fix/change_labels.hpp"

namespace dvn::headings_fix {
namespace {

using format_checker::Issue;

// The strings come in by value and are moved into the record. Fields such as count and para_index
// keep their defaults until a test sets them.
ChangeRecord record(std::string kind, std::int64_t level, std::string old_text,
                    std::string new_text, std::string new_name, std::string text, double conf) {
  ChangeRecord r;
  r.kind = std::move(kind);
  r.level = level;
  r.old_text = std::move(old_text);
  r.new_text = std::move(new_text);
  r.new_name = std::move(new_name);
  r.text = std::move(text);
  r.conf = conf;
  return r;
}

// Only the name is set. The flags keep their defaults, which lead to the generic mode line and the
// outline warning in kGenericHead.
FixResult generic_result() {
  FixResult r;
  r.style_info.tmpl_name = "通用 Heading 样式";
  return r;
}

// The expected start of a list made from generic_result, including the blank line before the first
// section, so a test spells out only what follows.
const std::string kGenericHead =
    "# 标题样式套用报告\n"
    "\n"
    "模式：【通用 Heading 样式】（通用 Heading 样式）\n"
    "已写出新文档：out.docx\n"
    "⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，Word 可能无法据此自动生成目录。"
    "如需一键出目录，请在 Word 中为这些标题样式设置大纲级别，或手动插入目录。\n"
    "\n";

TEST(ChangeList, NoRecordsExplainsTheEmptyList) {
  const FixResult r = generic_result();
  // A full path goes in, but the head shows just its last part, out.docx.
  EXPECT_EQ(render_change_list(r, "/some/folder/out.docx"),
            kGenericHead +
                "## 逐条修改清单（共 0 条记录、0 处：标题 0 / 正文 0 / 页边距 0）\n"
                "> 另有 0 处标题经核对已符合学校样式，无需改动。\n"
                "⚠ 未检测到需要修正的段落（修改清单为空）。\n"
                "  可能原因：① 论文已符合学校模板格式，确实无需改动；\n"
                "  ② 未能识别论文的章标题/正文区（标题无编号或写法特殊，已尝试兜底处理）；\n"
                "  ③ 学校模板画像为空（未提取到明确的格式要求）。\n"
                "  若确认论文需要修正，请把本报告连同论文文件发给客服定位。\n"
                "\n"
                "| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |\n"
                "|---|------|--------|--------|----------|--------|");
}

// A punctuation record counts its marks; its paragraph is numbered from 1.
// The confidence word turns at 0.9, not at the applied bound.
TEST(ChangeList, RecordsRowsCountsAndManualItems) {
  FixResult r = generic_result();
  ChangeRecord punct =
      record("punctuation", 0, "半角标点", "逗号×7", "逗号×7", "研究表明,结果", 0.9);
  punct.count = 7;
  // The index is stored from 0, so 12 is printed as 第13段.
  punct.para_index = 12;
  // The value 0.9 on the punctuation record gives 高 and 0.89 gives the low label, so the bound is
  // inclusive. The level-4 heading has no numbered label and falls back to 标题. Its new name equals
  // its new text, so its row has no name in brackets, unlike Heading1（标题1）.
  r.applied = {punct, record("heading", 1, "Normal", "Heading1", "标题1", "第一章 绪论", 0.89),
               record("body", 0, "字体楷体", "字体宋体", "字体宋体", "A|B", 0.8),
               record("heading", 4, "x", "Heading3", "Heading3", "1.1.1.1 细节", 0.95)};
  // This record gets the last row and counts among the 5 records and the 11 places (7 + 1 + 1 + 1,
  // and 1 for itself). It is left out of the body count: 正文 stays at 1, although its own row
  // carries that label.
  r.low_conf = {
      record("suspected_caption", 0, "小字", "未修改", "保留", "资料来源：统计年鉴", 0.6)};
  // A nonzero residue adds its own section, and a nonzero comment_count adds the line on Word
  // comments. The empty list above prints neither, but it does print the already_ok line with 0.
  r.skipped_residue = 2;
  r.style_info.already_ok = 3;
  r.style_info.comment_count = 5;
  const std::vector<Issue> manual = {{"中", "表格需三线化"}, {"低", "结构页需检查"}};
  EXPECT_EQ(
      render_change_list(r, "out.docx", manual),
      kGenericHead +
          "## 逐条修改清单（共 5 条记录、11 处：标题 2 / 正文 1 / 标点修正 7 / 页边距 0）\n"
          "> 另有 3 处标题经核对已符合学校样式，无需改动。\n"
          "> 已在文档中添加 5 条 Word 批注，说明每处修改（可在 Word 中「删除所有批注」清理）。\n"
          "\n"
          "| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |\n"
          "|---|------|--------|--------|----------|--------|\n"
          "| 1 | 标点修正 | 半角标点 | 逗号×7 | [第13段] 研究表明,结果 | 高 |\n"
          "| 2 | 一级 | Normal | Heading1（标题1） | 第一章 绪论 | 低（建议复核） |\n"
          "| 3 | 正文 | 字体楷体 | 字体宋体 | A|B | 低（建议复核） |\n"
          "| 4 | 标题 | x | Heading3 | 1.1.1.1 细节 | 高 |\n"
          "| 5 | 正文 | 小字 | 未修改（保留） | 资料来源：统计年鉴 | 低（建议复核） |\n"
          "\n"
          "## 已跳过 2 处目录域/书签残留（脏数据，未套样式）\n"
          "\n"
          "## 待手动处理（本工具暂不自动修正，共 2 项）\n"
          "\n"
          "> 以下项本工具暂不自动修正，请对照学校模板手动调整；与「格式校验报告」的（二）"
          "需手动处理项一一对应。\n"
          "\n"
          "- **[中]** 表格需三线化\n"
          "- **[低]** 结构页需检查");
}

// The mode lines: the outline claim and the template's style ids only when
// the definitions reached the output.
TEST(ChangeList, ModeLinesFollowWhatTheOutputHolds) {
  struct Case {
    const char* name;
    bool template_exact;
    bool has_outline;
    bool injection_failed;
    std::string head;
  };
  const std::string tmpl = "模式：【按学校模板真实样式】（模板.docx）\n";
  const std::string claim = "已写出新文档：out.docx（Word 现可一键插入目录）\n";
  const std::string warn =
      "已写出新文档：out.docx\n⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，Word "
      "可能无法据此自动生成目录。如需一键出目录，请在 Word "
      "中为这些标题样式设置大纲级别，或手动插入目"
      "录。\n";
  const std::string ids = "套用的模板样式 ID：Alpha, Zeta\n";
  // The third row sets has_outline and still expects the warning, because a failed injection
  // outweighs the flag. The fourth row carries the same two ids as the others but prints none,
  // since template_exact is false.
  const std::vector<Case> cases = {
      {"template with outline", true, true, false, tmpl + claim + ids},
      {"template without outline", true, false, false, tmpl + warn + ids},
      {"template, injection failed", true, true, true, tmpl + warn},
      {"generic with outline never lists ids", false, true, false,
       "模式：【通用 Heading 样式】（模板.docx）\n" + claim},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixResult r;
    // The values are matched to members by position: the ids, the exact-template flag, the outline
    // flag, the name, two counts, then the failed injection. Reordering the members of the struct
    // would swap the flags without a compile error.
    r.style_info = {{"Alpha", "Zeta"}, c.template_exact, c.has_outline, "模板.docx", 0, 0,
                    c.injection_failed};
    const std::string text = render_change_list(r, "out.docx");
    // The cut falls on the newline just before the first "## ", so the head still ends with the
    // newline of its own last line.
    EXPECT_EQ(text.substr(0, text.find("\n## ")), "# 标题样式套用报告\n\n" + c.head);
  }
}

// After the manual form the lines that speak of the template speak of
// what the student typed, or of the school's rules for what the form does
// not ask about.
TEST(ChangeList, AfterTheManualFormNoLineSpeaksOfATemplate) {
  FixResult r;
  // The eighth value marks the manual form. template_exact is true as well, so the form's wording
  // has to win over the template's, and the name 手动填写格式 is not printed at all.
  r.style_info = {{"Heading1", "Heading2"}, true, true, "手动填写格式", 0, 0, false, true};
  const std::vector<Issue> manual = {{"中", "表格需三线化"}};
  EXPECT_EQ(render_change_list(r, "out.docx", manual),
            "# 标题样式套用报告\n"
            "\n"
            "模式：【按手动填写的格式要求】\n"
            "已写出新文档：out.docx（Word 现可一键插入目录）\n"
            "套用的样式 ID：Heading1, Heading2\n"
            "\n"
            "## 逐条修改清单（共 0 条记录、0 处：标题 0 / 正文 0 / 页边距 0）\n"
            "> 另有 0 处标题经核对已符合学校样式，无需改动。\n"
            "⚠ 未检测到需要修正的段落（修改清单为空）。\n"
            "  可能原因：① 论文已符合您填写的要求，确实无需改动；\n"
            "  ② 未能识别论文的章标题/正文区（标题无编号或写法特殊，已尝试兜底处理）；\n"
            "  ③ 手动填写的格式要求为空（表单中未填写明确的要求）。\n"
            "  若确认论文需要修正，请把本报告连同论文文件发给客服定位。\n"
            "\n"
            "| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |\n"
            "|---|------|--------|--------|----------|--------|\n"
            "\n"
            "## 待手动处理（本工具暂不自动修正，共 1 项）\n"
            "\n"
            "> 以下项本工具暂不自动修正，请对照学校格式规定手动调整；与「格式校验报告」的（二）"
            "需手动处理项一一对应。\n"
            "\n"
            "- **[中]** 表格需三线化");
}

TEST(ChangeLabels, TypeLabelTable) {
  // The level changes the label of headings. An empty kind falls back to 正文, the label that the
  // suspected caption also gets in the list above.
  const std::vector<std::pair<ChangeRecord, std::string>> cases = {
      {record("margin", 0, "", "", "", "", 1), "页边距"},
      {record("table_note", 0, "", "", "", "", 1), "表/图注"},
      {record("figure_caption", 0, "", "", "", "", 1), "题注"},
      {record("structural", 0, "", "", "", "", 1), "结构页正文"},
      {record("heading", 2, "", "", "", "", 1), "二级"},
      {record("heading", 3, "", "", "", "", 1), "三级"},
      {record("", 0, "", "", "", "", 1), "正文"},
  };
  for (const auto& [r, label] : cases) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(type_label(r), label);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
