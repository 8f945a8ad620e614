// Headings as real theses carry them, read alike by the fix and the
// diagnosis: numbered by their style's list numbering without a typed
// number, numbered by a list in a plain style, written 「1.神经网络」, a chapter right before its
// first section, a task book's numbered form lines before the abstract, text boxes in body
// paragraphs, contents lines with a tab before their page number.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

std::string para(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" + text +
         "</w:t></w:r></w:p>";
}
std::string styled(const std::string& style, const std::string& text,
                   const std::string& more = "") {
  return para(text, "<w:pStyle w:val=\"" + style + "\"/>" + more);
}
// A contents line as Word writes it: title, tab, page number.
std::string contents(const std::string& title, const std::string& page) {
  return "<w:p><w:r><w:t>" + title + "</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>" + page +
         "</w:t></w:r></w:p>";
}

// Chinese Word's styles: "a" the default, digit ids for the headings, the
// level-2 style based on the level-1 one; a school style with an outline
// level; a level-4 heading.
const char* kStyles =
    "<w:styles><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
    "w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"4\"><w:name w:val=\"heading 4\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"L2\"><w:name w:val=\"论文二级\"/>"
    "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
    "</w:styles>";

const std::string kProse = "随着深度学习的发展，图像识别取得了很大进展。";
const std::string kNumbered = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";

struct Expect {
  std::size_t index;
  Role role;
  int level;
};

struct Case {
  const char* name;
  std::string body;
  std::vector<Expect> expect;
  std::optional<std::size_t> first_chapter;
};

std::vector<Case> cases() {
  const std::string front = para("摘要") + para(kProse) + para("目录") + contents("1 引言", "1") +
                            contents("1.1 研究背景", "2") + contents("参考文献", "30");
  const std::string box =
      "<w:p><w:r><w:t>正文段落，见下框。</w:t></w:r><w:r><mc:AlternateContent>"
      "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp>"
      "<wps:txbx><w:txbxContent>" +
      para("1.3 框中的标题") +
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
      "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
      para("1.3 框中的标题") +
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>"
      "</w:r></w:p>";
  // 0..5 are the front matter and its contents lines.
  return {
      {"headings numbered by their style's list",
       front + styled("1", "引言", kNumbered) + para(kProse) + styled("2", "研究背景", kNumbered) +
           para(kProse) + styled("4", "研究细节") + para(kProse),
       {{3, Role::contents_line, 0},
        {4, Role::contents_line, 0},
        {6, Role::heading, 1},
        {7, Role::body, 0},
        {8, Role::heading, 2},
        {10, Role::heading, 4}},
       6},
      {"a number and a full stop before a short title",
       front + styled("1", "1.绪论") + para(kProse) + styled("2", "1.神经网络") + para(kProse) +
           styled("2", "2.本节介绍神经网络的基本原理与训练方法。"),
       // The style's level wins; the sentence in a heading style is body.
       {{6, Role::heading, 1}, {8, Role::heading, 2}, {10, Role::body, 0}},
       6},
      {"a chapter right before its first section",
       front + para("第一章 绪论") + para("第一节 背景") + para(kProse) + para("第二节 意义") +
           para(kProse) + para("第二章 方法"),
       {{6, Role::heading, 1},
        {7, Role::heading, 2},
        {9, Role::heading, 2},
        {11, Role::heading, 1}},
       6},
      {"an outline level of a school's style, the text number deciding the level",
       front + para("1 绪论") + styled("L2", "研究现状") + styled("L2", "1.1.1 国外现状"),
       {{6, Role::heading, 1}, {7, Role::heading, 2}, {8, Role::heading, 3}},
       6},
      {"the task book's numbered form lines before the abstract and contents",
       para("4、本设计（论文）各部分内容及时间分配：（共 17 周）") + para("1.调研") + front +
           para("第1章 绪论") + para(kProse),
       {{0, Role::body, 0}, {1, Role::body, 0}, {8, Role::heading, 1}},
       8},
      // An equation set as a picture, inline in a sentence.
      {"prose holding an inline picture",
       front + para("第1章 绪论") +
           "<w:p><w:r><w:t>由式</w:t></w:r><w:r><w:drawing><wp:inline/></w:drawing></w:r>"
           "<w:r><w:t>可知，模型的损失随训练轮数的增加而逐渐下降。</w:t></w:r></w:p>" +
           "<w:p><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>",
       {{6, Role::heading, 1}, {7, Role::body, 0}, {8, Role::picture, 0}},
       6},
      {"a text box in a body paragraph",
       front + para("第1章 绪论") + box + para(kProse),
       // The anchor's own text is prose: body text; the box's paragraphs,
       // in the choice and in the fallback, are the box's own.
       {{6, Role::heading, 1}, {7, Role::body, 0}, {8, Role::text_box, 0}, {9, Role::text_box, 0}},
       6},
      {"numbered lists inside chapters, their numbers read against the sections around",
       front + para("1 绪论") + para("1.1 背景") + para(kProse) + para("2 方法") +
           para("2.1 数据") + para("1. 数据导入") + para(kProse) + para("3. 推算") + para(kProse) +
           para("2.2 平台") + styled("1", "结论与展望") + para("1、研究结论") + para(kProse) +
           para("2、研究展望") + para(kProse),
       // 1. lies inside chapter 2 (after 2.1); 3. comes before 2.2; the
       // conclusion has no number, and is counted on as chapter 3.
       {{6, Role::heading, 1},
        {9, Role::heading, 1},
        {11, Role::body, 0},
        {13, Role::body, 0},
        {15, Role::heading, 2},
        {16, Role::heading, 1},
        {17, Role::body, 0},
        {19, Role::body, 0}},
       6},
      {"an unnumbered first chapter, then chapter 1 with its own sections",
       front + styled("1", "引言") + para(kProse) + para("1 理论基础") + para("1.1 模型") +
           para(kProse) + para("2 实验"),
       {{6, Role::heading, 1},
        {8, Role::heading, 1},
        {9, Role::heading, 2},
        {11, Role::heading, 1}},
       6},
      {"the thesis's outline written as chapter lines with sentences",
       front + para("第一章 绪论") + para("1.1 章节安排") + para(kProse) + para(kProse) +
           para("第三章 推算平台。介绍了软件基础与平台结构。") + para(kProse) + para(kProse) +
           para(kProse) + para("第二章 数据"),
       {{6, Role::heading, 1}, {10, Role::body, 0}, {14, Role::heading, 1}},
       6},
      {"a contents line in the body by its tab and page number",
       front + para("第1章 绪论") + contents("1.1 背景", "3") + contents("附图", "iv") +
           para(kProse),
       {{7, Role::contents_line, 0}, {8, Role::contents_line, 0}, {9, Role::body, 0}},
       6},
  };
}

TEST(HeadingRoles, TheFixAndTheDiagnosisReadRealThesesAlike) {
  const XmlDocument styles_doc = parse_fragment(kStyles);
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc =
        parse_fragment("<w:document><w:body>" + c.body + "</w:body></w:document>");
    const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
    const ThesisRoles fix = paragraph_roles(scan, styles, Variant::fix);
    const ThesisRoles check =
        paragraph_roles(docxutils::paragraphs(doc.root()), styles, Variant::check);
    EXPECT_EQ(fix.first_chapter, c.first_chapter);
    EXPECT_EQ(check.first_chapter, c.first_chapter);
    for (const Expect& e : c.expect) {
      SCOPED_TRACE(e.index);
      ASSERT_LT(e.index, fix.paragraphs.size());
      EXPECT_EQ(fix.paragraphs[e.index].role, e.role);
      EXPECT_EQ(fix.paragraphs[e.index].level, e.level);
      // The diagnosis reads records: no text box, picture or field.
      if (e.role != Role::picture && e.role != Role::text_box) {
        EXPECT_EQ(check.paragraphs[e.index].role, e.role);
        EXPECT_EQ(check.paragraphs[e.index].level, e.level);
      }
    }
  }
}

TEST(HeadingRoles, WithoutAnyHeadingTheFirstLongLineIsBodyText) {
  const XmlDocument doc = parse_fragment("<w:document><w:body>" + para("题目") + para(kProse) +
                                         para(kProse) + "</w:body></w:document>");
  const ThesisRoles fix =
      paragraph_roles(docxutils::scan_document(doc.root()), docxutils::StyleMap(), Variant::fix);
  ASSERT_EQ(fix.first_chapter, 1U);
  EXPECT_TRUE(fix.first_chapter_is_body);
  EXPECT_TRUE(fix.in_body(1));
  EXPECT_EQ(fix.paragraphs[1].role, Role::body);
  EXPECT_EQ(fix.paragraphs[2].role, Role::body);
}

// A school may set its chapters in the style Word names "heading 2": a
// paragraph in one of the school's heading styles is a heading of the
// level the school names the style for, so that a chapter that the fix put
// in it is read as a chapter again. A number of another level leaves the
// paragraph to its own style: the thesis may use the same id for sections.
TEST(HeadingRoles, TheSchoolsHeadingStylesGiveTheLevelsTheSchoolNamesThemFor) {
  // And a school's own chapter style, which Word knows no level of.
  std::string with_own(kStyles);
  with_own.insert(with_own.rfind("</w:styles>"),
                  "<w:style w:type=\"paragraph\" w:styleId=\"ZJ\"><w:name w:val=\"论文章标题\"/>"
                  "</w:style>");
  const XmlDocument styles_doc = parse_fragment(with_own);
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  const XmlDocument doc = parse_fragment(
      "<w:document><w:body>" + para("摘要") + para(kProse) + styled("2", "1 绪论") + para(kProse) +
      styled("2", "结论与展望") + styled("2", "1.1 研究背景") + styled("4", "1.2 研究现状") +
      styled("4", "方法概述") + styled("4", "1.2.1 数据") + styled("ZJ", "实验设计") +
      "</w:body></w:document>");
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  const StyleIds ids = {"2", "4", "ZJ"};
  const HeadingStyleLevels school = {{"2", {1}}, {"4", {2, 3}}, {"ZJ", {1}}};
  struct Row {
    std::size_t index;
    int with_school;
    int without;
  };
  const std::vector<Row> rows = {
      {2, 1, 2},             // the chapter's number is the school's level of the style
      {4, 1, 2},             // no number: the style's only level
      {5, 2, 2},             // a section's number: the thesis's own heading 2
      {6, 2, 4},             // a number of one of the style's levels, over Word's name
      {7, 2, 4},             // no number, Word's name none of them: the first
      {8, 3, 4}, {9, 1, 0},  // no number, no level of Word's: the school's, else no heading
  };
  const ThesisRoles with = paragraph_roles(scan, styles, Variant::fix, ids, school);
  const ThesisRoles without = paragraph_roles(scan, styles, Variant::fix, ids);
  EXPECT_EQ(with.first_chapter, 2U);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(with.paragraphs[r.index].role, Role::heading);
    EXPECT_EQ(with.paragraphs[r.index].level, r.with_school);
    EXPECT_EQ(without.paragraphs[r.index].level, r.without);
    EXPECT_EQ(without.paragraphs[r.index].role == Role::heading, r.without != 0);
  }
}

// The number a reader sees is the number: a line numbered by a list is
// read as the same line typed, its label and what follows the label before
// its text. A proposal's sections numbered 「%1.」 in a plain style are
// headings as its typed section 5 is; the items of a list in prose, values
// and clauses ending in ；stay body text with their labels as without.
TEST(HeadingRoles, ALineNumberedByAListReadsAsTheSameLineTyped) {
  // List 1: 「1.」 and a tab; list 2: 「（1）」 and nothing; list 3: 「1.」
  // and a space.
  const XmlDocument numbering = parse_fragment(
      "<w:numbering>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"2\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"（%1）\"/><w:suff w:val=\"nothing\"/>"
      "</w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"3\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:suff w:val=\"space\"/>"
      "</w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"3\"/></w:num></w:numbering>");
  const XmlDocument styles_doc = parse_fragment(kStyles);
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  const auto listed = [](int list, const std::string& text) {
    return para(text, "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(list) +
                          "\"/></w:numPr>");
  };
  // Each line as a list numbers it, and typed with the label it shows.
  struct Line {
    int list;
    std::string label;  // as the list draws it, with what follows it
    std::string text;
  };
  struct ListCase {
    const char* name;
    std::string before;
    std::vector<Line> lines;
    std::string after;
    std::vector<Expect> expect;  // indexes from the first line
    std::optional<std::size_t> first_chapter;
  };
  const std::vector<ListCase> cases = {
      {"a proposal's sections numbered by a list in a plain style",
       para("开题报告"),
       {{1, "1.\t", "研究背景及意义"},
        {0, "", kProse},
        {1, "2.\t", "已了解的本课题国内外研究现状"},
        {0, "", kProse},
        {0, "", "3.研究内容"},
        {0, "", kProse}},
       "",
       {{0, Role::heading, 1}, {1, Role::body, 0}, {2, Role::heading, 1}, {4, Role::heading, 1}},
       1},
      {"the items of a list in prose",
       para("第1章 绪论") + para(kProse),
       {{2, "（1）", "数据发布匿名保护技术"}, {2, "（2）", "社交网络匿名保护技术"}},
       para(kProse),
       {{0, Role::body, 0}, {1, Role::body, 0}},
       0},
      {"values and clauses that end in ；",
       para("第1章 绪论") + para("1.1 供电") + para(kProse),
       {{3, "1. ", "3.3V单电源供电（2.0V~3.6V）；"}, {3, "2. ", "低功耗待机；"}},
       para(kProse),
       {{0, Role::body, 0}, {1, Role::body, 0}},
       0},
      {"a numbered list inside a chapter, its numbers read against the sections",
       para("第1章 绪论") + para("1.1 背景") + para(kProse),
       {{1, "1.\t", "数据导入"}, {0, "", kProse}, {1, "2.\t", "数据查询"}},
       para("1.2 平台") + para(kProse),
       {{0, Role::body, 0}, {2, Role::body, 0}},
       0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string numbered = c.before;
    std::string typed = c.before;
    for (const Line& l : c.lines) {
      numbered += l.list != 0 ? listed(l.list, l.text) : para(l.text);
      typed += para(l.label + l.text);
    }
    numbered += c.after;
    typed += c.after;
    const std::size_t first =
        docxutils::paragraphs(
            parse_fragment("<w:document><w:body>" + c.before + "</w:body></w:document>").root())
            .size();
    const auto read = [&](const std::string& body, Variant variant) {
      const XmlDocument doc =
          parse_fragment("<w:document><w:body>" + body + "</w:body></w:document>");
      const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
      const docxutils::ListLabels labels(numbering.root(), styles_doc.root(), scan.paras);
      if (variant == Variant::fix) {
        docxutils::DocumentScan labelled = scan;
        docxutils::set_list_labels(labelled.facts, labels);
        return paragraph_roles(labelled, styles, variant);
      }
      std::vector<docxutils::ParagraphRecord> records = docxutils::paragraphs(doc.root());
      docxutils::set_list_labels(records, labels);
      return paragraph_roles(records, styles, variant);
    };
    for (const Variant variant : {Variant::fix, Variant::check}) {
      SCOPED_TRACE(variant == Variant::fix ? "the fix" : "the older comparison");
      const ThesisRoles from_list = read(numbered, variant);
      const ThesisRoles from_text = read(typed, variant);
      EXPECT_EQ(from_list.first_chapter, c.first_chapter);
      EXPECT_EQ(from_text.first_chapter, c.first_chapter);
      for (const Expect& e : c.expect) {
        SCOPED_TRACE(e.index);
        const std::size_t i = first + e.index;
        ASSERT_LT(i, from_list.paragraphs.size());
        EXPECT_EQ(from_list.paragraphs[i].role, e.role);
        EXPECT_EQ(from_list.paragraphs[i].level, e.level);
        EXPECT_EQ(from_text.paragraphs[i].role, e.role);
        EXPECT_EQ(from_text.paragraphs[i].level, e.level);
        EXPECT_EQ(from_list.paragraphs[i].number_level, from_text.paragraphs[i].number_level);
      }
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
