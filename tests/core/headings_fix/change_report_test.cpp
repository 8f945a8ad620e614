/*
 * Checks the Word report on a fix run at three stages: the summary as a list of paragraphs, the
 * table rows as lists of cells, and the finished docx read back from disk. sample_result supplies
 * the records, and the tests vary style_info to move between a template, a failed injection and
 * the manual form. The last test unpacks word/document.xml and reads the rows, column widths and
 * title from it, so it covers the writing as well as the wording.
 */
#include "dvn/core/headings_fix/change_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;
using format_checker::Issue;

// The old and new texts are fillers. new_name equals new_text, so a row shows 新 with no name in
// brackets; the heading in sample_result sets two different values to get them.
ChangeRecord record(std::string kind, std::int64_t level, std::string text, double conf) {
  ChangeRecord r;
  r.kind = std::move(kind);
  r.level = level;
  r.text = std::move(text);
  r.old_text = "旧";
  r.new_text = "新";
  r.new_name = "新";
  r.conf = conf;
  return r;
}

// Five records make nine places: three body paragraphs, one heading, and one punctuation record
// that counts 5. The first body record has 0.85, below the 0.9 bound, so one row of the table
// carries the low label.
FixResult sample_result() {
  FixResult r;
  ChangeRecord punct = record("punctuation", 0, "研究表明,结果", 0.9);
  punct.count = 5;
  punct.para_index = 12;
  ChangeRecord heading = record("heading", 1, "第一章 绪论", 0.95);
  heading.new_text = "Heading1";
  heading.new_name = "标题1";
  r.applied = {record("body", 0, "正文一", 0.85), heading, record("body", 0, "正文二", 0.9),
               record("body", 0, "正文三", 0.9), punct};
  // The two numbers are the 4 headings already in order and the 6 Word comments.
  r.style_info = {{"Alpha", "Zeta"}, true, true, "模板.docx", 4, 6, false};
  // With this flag the summary names 批注与样式 as the source of the format. Without it, as in the
  // second half of the summary test, it names 样式与段落格式.
  r.style_info.template_comments = true;
  r.skipped_residue = 1;
  return r;
}

TEST(ChangeReport, SummaryParagraphs) {
  EXPECT_EQ(
      change_report_summary(sample_result(), 2),
      (std::vector<std::string>{
          "修改模式：按学校模板真实样式（模板.docx）", "套用样式：Alpha, Zeta",
          "共修改 9 处（5 条记录：标题 1 处 / 正文 3 处 / 标点修正 5 处 / 页边距 0 处）：按「模板"
          ".docx」批注与样式统一字体、字号、首行缩进、行距与页边距，并自动修正中文半角标点（半角"
          "逗号/分号/冒号/问号/感叹号/括号→全角）",
          "另有 4 处标题经核对已符合学校样式，无需改动。",
          "已跳过目录域/书签残留 1 处（脏数据，未改动，不影响正文）",
          "已在文档中添加 6 条 Word 批注，说明每处修改；可在 Word 中「审阅→删除→删除所有批注」"
          "一键清理。",
          "✅ 所套样式含 Word 大纲级别，Word 可据此一键生成目录。",
          "另有 2 项本工具暂不自动修正（表格三线化、结构页等），已列于表格末尾「待手动处理」行，"
          "需对照学校模板手动调整。"}));

  // A template without comments: its styles and paragraphs, no comments.
  FixResult empty;
  // There is no punctuation record here, so the count line drops both the 标点修正 part and the
  // closing clause on half-width marks. Zero comments and zero manual items drop their lines too,
  // whereas the lines on checked headings and residue are printed with 0.
  empty.style_info = {{"Alpha"}, true, true, "模板.docx", 0, 0, true};
  EXPECT_EQ(
      change_report_summary(empty, 0),
      (std::vector<std::string>{
          "修改模式：按学校模板真实样式（模板.docx）",
          "共修改 0 处（0 条记录：标题 0 处 / 正文 0 处 / 页边距 0 处）：按「模板.docx」样式与段"
          "落格式统一字体、字号、首行缩进、行距与页边距",
          "另有 0 处标题经核对已符合学校样式，无需改动。",
          "已跳过目录域/书签残留 0 处（脏数据，未改动，不影响正文）",
          "⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，Word 可能无法据此自动生成目录。如需"
          "一键出目录，请在 Word 中为这些标题样式设置大纲级别，或手动插入目录。"}))
      << "a failed injection claims neither the style ids nor the outline levels";
}

// After the manual form the summary and the rows of the manual items speak
// of what the student typed, or of the school's rules, never of a template.
TEST(ChangeReport, AfterTheManualFormNoTextSpeaksOfATemplate) {
  FixResult r = sample_result();
  // This replaces the whole style_info, and its comment count of 0 removes the line on Word
  // comments. The records stay, so the summary again counts nine places in five records.
  r.style_info = {{"Heading1"}, true, true, "手动填写格式", 4, 0, false, true};
  EXPECT_EQ(
      change_report_summary(r, 1),
      (std::vector<std::string>{
          "修改模式：按手动填写的格式要求", "套用样式：Heading1",
          "共修改 9 处（5 条记录：标题 1 处 / 正文 3 处 / 标点修正 5 处 / 页边距 0 处）：按您填写"
          "的要求统一字体、字号、首行缩进、行距与页边距，并自动修正中文半角标点（半角逗号/分号/"
          "冒号/问号/感叹号/括号→全角）",
          "另有 4 处标题经核对已符合学校样式，无需改动。",
          "已跳过目录域/书签残留 1 处（脏数据，未改动，不影响正文）",
          "✅ 所套样式含 Word 大纲级别，Word 可据此一键生成目录。",
          "另有 1 项本工具暂不自动修正（表格三线化、结构页等），已列于表格末尾「待手动处理」行，"
          "需对照学校格式规定手动调整。"}));
  const std::vector<std::vector<std::string>> rows =
      change_report_rows(r, {{"中", "表格需三线化"}});
  // Numbering goes on after the five records, so the manual item is row 6. It has no earlier
  // value, hence the dash, and its severity fills the confidence column.
  EXPECT_EQ(rows.back(),
            (std::vector<std::string>{"6", "待手动处理", "—", "需对照学校格式规定手动处理",
                                      "表格需三线化", "中"}));
}

// Written through the writer: one row per record in order, then the manual
// items numbered on.
TEST(ChangeReport, TableRowsInTheWrittenReport) {
  dvn::testing::TempDir dir;
  const std::filesystem::path path = dir / "report.docx";
  const std::vector<Issue> manual = {{"中", "表格需三线化"}, {"info", "结构页"}};
  EXPECT_EQ(build_change_docx(sample_result(), path, manual), path);
  const dx::XmlDocument doc = dvn::testing::read_part(path, "word/document.xml");
  std::vector<std::string> rows;
  // Rows are looked up at any depth, but only the direct cells of a row are read. The bar after
  // each cell keeps an empty cell visible, so the column boundaries are compared as well.
  for (pugi::xml_node tr : dx::descendants(doc.root(), WR + "tr")) {
    std::string row;
    for (pugi::xml_node tc : dx::children(tr, WR + "tc")) row += dvn::testing::all_text(tc) + "|";
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "序号|类型|修改前|修改后|内容摘要|置信度|",
                      "1|正文|旧|新|正文一|低（建议复核）|",
                      "2|一级|旧|Heading1（标题1）|第一章 绪论|高|",
                      "3|正文|旧|新|正文二|高|",
                      "4|正文|旧|新|正文三|高|",
                      "5|标点修正|旧|新|[第13段] 研究表明,结果|高|",
                      "6|待手动处理|—|需对照模板手动处理|表格需三线化|中|",
                      "7|待手动处理|—|需对照模板手动处理|结构页|info|",
                  }));
  std::vector<std::string> widths;
  for (pugi::xml_node col : dx::descendants(doc.root(), WR + "gridCol")) {
    // A column without a width adds an empty string, so it fails the comparison in its own
    // position and does not shift the others.
    widths.emplace_back(dx::attr(col, WR + "w").value_or(""));
  }
  // The widths are in twentieths of a point and add up to 9060, or 453pt, about 16 cm.
  EXPECT_EQ(widths, (std::vector<std::string>{"700", "1000", "2100", "2100", "2260", "900"}));
  const pugi::xml_node first = dx::first_descendant(doc.root(), WR + "p");
  EXPECT_EQ(dvn::testing::all_text(first), CHANGE_REPORT_TITLE);
}

}  // namespace
}  // namespace dvn::headings_fix
