#include "dvn/core/thesis/roles.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

constexpr const char* kMath =
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";

std::string para(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" + text +
         "</w:t></w:r></w:p>";
}

std::string styled(const std::string& style, const std::string& text) {
  return para(text, "<w:pStyle w:val=\"" + style + "\"/>");
}

// One paragraph of the thesis below, and its role in each reading.
struct Row {
  const char* what;
  std::string xml;
  // common, check, fix, refs, profile
  std::array<Role, 5> roles;
};

constexpr Role E = Role::empty, CF = Role::cover_field, ST = Role::structural_title,
               CL = Role::contents_line, H = Role::heading, B = Role::body,
               BE = Role::body_equation, EQ = Role::equation_line, CA = Role::caption,
               PI = Role::picture, TC = Role::table_cell, RH = Role::reference_heading,
               RE = Role::reference_entry, AC = Role::appendix_content, TB = Role::text_box,
               TL = Role::template_line;

// A whole thesis in small: the cover and the form of its task book, the
// abstract and the contents, two chapters' worth of body, the reference
// list, the acknowledgements and an appendix. Each row is one paragraph
// (the table row holds two: the table's cell and nothing else; the text
// box row two: its anchor and the box's paragraph).
std::vector<Row> thesis_rows() {
  const std::string box =
      "<w:p><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp>"
      "<wps:txbx><w:txbxContent><w:p><w:r><w:t>1.3 框中的标题</w:t></w:r></w:p>"
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
      "</w:drawing></w:r></w:p>";
  return {
      {"cover field", para("XX大学本科毕业论文（设计）"), {CF, B, B, B, B}},
      {"form line of the task book",
       para("4、本设计（论文）各部分内容及时间分配：（共 17 周）"),
       {CF, B, B, B, H}},
      {"abstract title", para("摘  要"), {ST, ST, ST, B, ST}},
      {"abstract text", para("本文研究了图像识别中的若干问题，并给出了实验。"), {B, B, B, B, B}},
      // The fix formats the contents title as the pages' titles.
      {"contents title", para("目录"), {ST, ST, ST, B, B}},
      {"contents line with a tab and its page number",
       "<w:p><w:r><w:t>1 绪论</w:t><w:tab/><w:t>1</w:t></w:r></w:p>",
       {CL, CL, CL, B, CL}},
      {"contents line in a contents field",
       "<w:p><w:hyperlink><w:r><w:t>研究背景</w:t></w:r><w:r><w:instrText> PAGEREF _Toc1 \\h "
       "</w:instrText></w:r><w:r><w:t>2</w:t></w:r></w:hyperlink></w:p>",
       {CL, B, CL, B, B}},
      {"heading by its text number", styled("1", "第一章 引言"), {H, H, H, B, H}},
      {"heading by its style only",
       para("研究背景", "<w:pStyle w:val=\"2\"/><w:numPr><w:ilvl w:val=\"1\"/></w:numPr>"),
       {H, H, H, B, B}},
      {"body prose", para("随着深度学习的发展，图像识别取得了很大进展。"), {B, B, B, B, B}},
      {"a centred line of Latin words away from any equation",
       para("Subject to LMIs", "<w:jc w:val=\"center\"/>"),
       {B, B, B, B, B}},
      {"a line that only ends a section", "<w:p><w:pPr><w:sectPr/></w:pPr></w:p>", {E, E, E, E, E}},
      {"a line that only breaks the page",
       "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>",
       {E, E, E, E, E}},
      {"prose with an inline equation",
       std::string("<w:p><w:r><w:t>设</w:t></w:r><m:oMath ") + kMath +
           "><m:r><m:t>x</m:t></m:r></m:oMath><w:r><w:t>为输入。</w:t></w:r></w:p>",
       {BE, B, B, B, B}},
      {"display equation with its number",
       std::string("<w:p><m:oMathPara ") + kMath +
           "><m:oMath><m:r><m:t>y=x</m:t></m:r></m:oMath></m:oMathPara><w:r><w:t>（2-1）</w:t>"
           "</w:r></w:p>",
       {EQ, B, EQ, B, B}},
      {"display equation ending its sentence",
       std::string("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><m:oMath ") + kMath +
           "><m:r><m:t>E=mc^2</m:t></m:r></m:oMath><w:r><w:t>，</w:t></w:r></w:p>",
       {EQ, B, EQ, B, B}},
      {"display equation laid out by tabs, a mark and a lettered number",
       std::string("<w:p><w:r><w:tab/></w:r><m:oMath ") + kMath +
           "><m:r><m:t>y=ax</m:t></m:r></m:oMath><w:r><w:t>；</w:t><w:tab/><w:t>(3.19a)</w:t>"
           "</w:r></w:p>",
       {EQ, B, EQ, B, B}},
      {"a centred display with Latin words between its equations",
       std::string("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><m:oMath ") + kMath +
           "><m:r><m:t>a≤b</m:t></m:r></m:oMath><w:r><w:t>,  for all </w:t></w:r><m:oMath " +
           kMath + "><m:r><m:t>i∈A</m:t></m:r></m:oMath><w:r><w:t>，</w:t></w:r></w:p>",
       {EQ, B, EQ, B, B}},
      {"a centred line of Latin words right after a display equation",
       para("Subject to LMIs", "<w:jc w:val=\"center\"/>"),
       {EQ, B, EQ, B, B}},
      {"a display that its style centres, with Latin words between its equations",
       std::string("<w:p><w:pPr><w:pStyle w:val=\"Formula\"/></w:pPr><m:oMath ") + kMath +
           "><m:r><m:t>a≤b</m:t></m:r></m:oMath><w:r><w:t>, for all </w:t></w:r></w:p>",
       {EQ, B, EQ, B, B}},
      {"the same, aligned by its own properties as the style does not",
       std::string("<w:p><w:pPr><w:pStyle w:val=\"Formula\"/><w:jc w:val=\"both\"/></w:pPr>"
                   "<m:oMath ") +
           kMath + "><m:r><m:t>a≤b</m:t></m:r></m:oMath><w:r><w:t>, for all </w:t></w:r></w:p>",
       {BE, B, B, B, B}},
      {"the same words in a paragraph that is not centred",
       std::string("<w:p><m:oMath ") + kMath +
           "><m:r><m:t>a≤b</m:t></m:r></m:oMath><w:r><w:t>, for all </w:t></w:r></w:p>",
       {BE, B, B, B, B}},
      {"an equation with a word after it",
       std::string("<w:p><m:oMath ") + kMath +
           "><m:r><m:t>x</m:t></m:r></m:oMath><w:r><w:t>，其中</w:t></w:r></w:p>",
       {BE, B, B, B, B}},
      {"table caption", para("表1-1 实验数据"), {CA, CA, CA, B, B}},
      {"table-cell text",
       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>准确率</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
       {TC, TC, TC, B, B}},
      {"an equation set as a picture, with its number",
       "<w:p><w:r><w:drawing><wp:inline/></w:drawing><w:t>(3.20)</w:t></w:r></w:p>",
       {PI, B, PI, B, B}},
      {"a centred line of Latin words right after it",
       para("Subject to LMIs", "<w:jc w:val=\"center\"/>"),
       {EQ, B, EQ, B, B}},
      {"picture", "<w:p><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>", {PI, E, PI, E, E}},
      {"figure caption", para("图1-1 网络结构"), {CA, CA, CA, B, B}},
      {"text box anchor", box, {PI, H, PI, B, H}},
      {"text-box content", "", {TB, H, TB, B, H}},
      {"empty paragraph", "<w:p/>", {E, E, E, E, E}},
      {"an empty line in a heading style",
       "<w:p><w:pPr><w:pStyle w:val=\"1\"/></w:pPr></w:p>",
       {E, E, E, E, E}},
      {"reference heading", para("参考文献"), {RH, RH, RH, RH, RH}},
      {"reference entry by [n]",
       para("[1] 张三. 图像识别研究[J]. 计算机学报, 2020."),
       {RE, RE, RE, RE, RE}},
      {"reference entry by list numbering",
       para("李四. 深度学习[M]. 北京: 科学出版社, 2019.",
            "<w:numPr><w:numId w:val=\"3\"/></w:numPr>"),
       {RE, B, RE, RE, B}},
      {"acknowledgement title", para("致谢"), {ST, ST, ST, B, ST}},
      {"acknowledgement body", para("感谢导师的悉心指导。"), {B, B, B, B, B}},
      {"appendix title", para("附录A 程序代码"), {ST, ST, ST, B, ST}},
      // Code keeps its own look: no text of the thesis.
      {"appendix code line", para("int main(void) { return 0; }"), {TL, B, TL, B, TL}},
  };
}

const char* kStyles =
    "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading "
    "1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Formula\"><w:name w:val=\"公式\"/>"
    "<w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
    "</w:styles>";

// The thesis of thesis_rows(), parsed and scanned.
struct SmallThesis {
  std::vector<Row> rows = thesis_rows();
  XmlDocument doc = parse_fragment("<w:document><w:body>" + body() + "</w:body></w:document>");
  XmlDocument styles_doc = parse_fragment(kStyles);
  docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  docxutils::DocumentScan scan = docxutils::scan_document(doc.root());

  std::string body() const {
    std::string out;
    for (const Row& r : rows) out += r.xml;
    return out;
  }
};

TEST(ParagraphRoles, EveryParagraphOfAThesisInEachReading) {
  const SmallThesis t;
  const std::vector<Row>& rows = t.rows;
  const docxutils::StyleMap& styles = t.styles;
  const docxutils::DocumentScan& scan = t.scan;
  ASSERT_EQ(scan.facts.size(), rows.size());

  const std::array<Variant, 5> variants = {Variant::common, Variant::check, Variant::fix,
                                           Variant::refs, Variant::profile};
  const std::array<const char*, 5> names = {"common", "check", "fix", "refs", "profile"};
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const ThesisRoles roles = paragraph_roles(scan, styles, variants[v]);
    ASSERT_EQ(roles.paragraphs.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(std::string(names[v]) + ": " + rows[i].what);
      EXPECT_EQ(static_cast<int>(roles.paragraphs[i].role), static_cast<int>(rows[i].roles[v]));
    }
  }
}

// What a role says besides its kind: the level and source of a heading,
// the category of a title or caption, the page of content, and the marks.
TEST(ParagraphRoles, HeadingsTitlesAndRegionsCarryWhatTheyAre) {
  const SmallThesis t;
  const std::vector<Row>& rows = t.rows;
  const docxutils::StyleMap& styles = t.styles;
  const docxutils::DocumentScan& scan = t.scan;

  const ThesisRoles common = paragraph_roles(scan, styles, Variant::common);
  const auto at = [&](const char* what) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (std::string(rows[i].what) == what) return i;
    }
    ADD_FAILURE() << what;
    return std::size_t{0};
  };
  const ParagraphRole& chapter = common.paragraphs[at("heading by its text number")];
  EXPECT_EQ(chapter.level, 1);
  EXPECT_EQ(chapter.source, HeadingSource::text_number);
  const ParagraphRole& by_style = common.paragraphs[at("heading by its style only")];
  EXPECT_EQ(by_style.level, 2);
  EXPECT_EQ(by_style.source, HeadingSource::heading_style);
  EXPECT_EQ(common.paragraphs[at("abstract title")].category, "abstract");
  EXPECT_EQ(common.paragraphs[at("contents title")].category, "contents");
  EXPECT_EQ(common.paragraphs[at("table caption")].category, "table");
  EXPECT_EQ(common.paragraphs[at("figure caption")].category, "figure");
  EXPECT_EQ(common.paragraphs[at("abstract text")].region, Region::abstract);
  EXPECT_EQ(common.paragraphs[at("abstract text")].page, "abstract");
  EXPECT_EQ(common.paragraphs[at("acknowledgement body")].region, Region::ack);
  EXPECT_EQ(common.paragraphs[at("cover field")].region, Region::front);
  EXPECT_EQ(common.first_chapter, at("heading by its text number"));
  EXPECT_EQ(common.reference_heading, at("reference heading"));
  EXPECT_EQ(common.reference_end, at("acknowledgement title"));

  // The fix takes the task book's form line for its first chapter, the
  // acknowledgements as the page after the reference list, and formats
  // their content with the page.
  const ThesisRoles fix = paragraph_roles(scan, styles, Variant::fix);
  // The numbered form line before the abstract and the contents is no
  // chapter: the body begins after the contents.
  EXPECT_EQ(fix.first_chapter, at("heading by its text number"));
  EXPECT_EQ(fix.reference_heading, at("reference heading"));
  EXPECT_EQ(fix.reference_end, at("acknowledgement title"));
  EXPECT_EQ(fix.paragraphs[at("acknowledgement title")].category, "ack");
  EXPECT_EQ(fix.paragraphs[at("acknowledgement body")].page, "ack");
  EXPECT_TRUE(fix.paragraphs[at("contents line in a contents field")].residue);
  EXPECT_EQ(fix.captions.size(), 2U);
}

// A title of the thesis's own wording over its contents field (全文目录)
// is the contents title, in every reading: not body text for the fix to
// set as such. The wording alone makes none, nor a longer line before the
// field.
TEST(ParagraphRoles, AShortLineEndingIn目录OverAContentsFieldIsTheContentsTitle) {
  const std::string field =
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TOC \\o "
      "\"1-3\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
      "<w:r><w:t>第一章 引言</w:t><w:tab/><w:t>1</w:t></w:r></w:p>";
  const std::string empty_field =
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TOC \\o "
      "\"1-3\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r></w:p>";
  const std::string chapter =
      styled("1", "第一章 引言") + para("随着深度学习的发展，图像识别取得了进展。");
  const struct {
    const char* name;
    std::string lines;  // before the chapter; the first is the one looked at
    bool contents_title;
  } cases[] = {
      {"over the field", para("全文目录") + "<w:p/>" + field, true},
      {"with blanks, over the field", para("论 文 目 录") + field, true},
      {"over a field that begins in an empty line",
       para("全文目录") + empty_field + para("第一章 引言\t1"), true},
      {"no field after it", para("全文目录") + para("本文的工作如下。"), false},
      {"a longer line over the field", para("下面给出本文的全部目录") + field, false},
  };
  const XmlDocument styles_doc = parse_fragment(kStyles);
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc =
        parse_fragment("<w:document><w:body>" + para("摘要") + para("本文研究图像识别。") +
                       c.lines + chapter + "</w:body></w:document>");
    const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
    const ThesisRoles common = paragraph_roles(scan, styles, Variant::common);
    EXPECT_EQ(common.paragraphs[2].role == Role::structural_title &&
                  common.paragraphs[2].category == "contents",
              c.contents_title);
    const ThesisRoles check = paragraph_roles(scan, styles, Variant::check);
    EXPECT_EQ(check.paragraphs[2].role == Role::structural_title, c.contents_title);
    // The abstract's page, which its structural pass formats, ends there.
    const ThesisRoles fix = paragraph_roles(scan, styles, Variant::fix);
    EXPECT_EQ(fix.paragraphs[2].page != "abstract", c.contents_title);
  }
}

// The fix gives the content of a structural page to its structural pass:
// the paragraphs from the title up to the next title, heading or line set
// as one, with or without a reference list before them; the appendix's
// too, which no pass formats. A list of figures is a contents title, no
// chapter, also in a style with an outline level.
TEST(ParagraphRoles, TheFixsStructuralPagesEndAtTheNextHeadingLikeLine) {
  const std::string title_style = "<w:pStyle w:val=\"T\"/>";
  struct Case {
    const char* name;
    std::string body;
    // the page of each paragraph ("" none), in order
    std::vector<std::string> pages;
    std::size_t first_chapter;
  };
  const Case cases[] = {
      {"acknowledgements after the reference list, then a declaration set as a title",
       para("第一章 绪论") + para("正文。") + para("参考文献") + para("[1] 张三. 书[M]. 2020.") +
           para("致谢") + para("感谢导师。") + para("原创性声明", title_style) +
           para("本人郑重声明。"),
       {"", "", "", "", "", "ack", "", ""},
       0},
      {"acknowledgements without a reference list, up to the next chapter",
       para("第一章 绪论") + para("正文。") + para("致谢") + para("感谢导师。") +
           para("感谢同学。") + para("第二章 方法") + para("方法正文。"),
       {"", "", "", "ack", "ack", "", ""},
       0},
      {"acknowledgements before the reference list",
       para("第一章 绪论") + para("正文。") + para("致谢") + para("感谢导师。") + para("参考文献") +
           para("[1] 张三. 书[M]. 2020."),
       {"", "", "", "ack", "", ""},
       0},
      {"an appendix without a reference list",
       para("第一章 绪论") + para("正文。") + para("附录A 代码") + para("附录正文。"),
       {"", "", "", "appendix"},
       0},
      {"an abstract without a keywords line, up to the contents title",
       para("摘要") + para("本文研究了论文格式。") + para("目  录") + para("第一章 绪论\t1") +
           para("第一章 绪论") + para("正文。"),
       {"", "abstract", "", "", "", ""},
       4},
      {"a list of figures in a style with an outline level before the first chapter",
       para("目录") + para("图目录", title_style) + para("图1 结构\t3") + para("第一章 绪论") +
           para("正文。"),
       {"", "", "", "", ""},
       3},
  };
  const XmlDocument styles_doc = parse_fragment(
      "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"T\"><w:name w:val=\"Title page\"/>"
      "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style></w:styles>");
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc =
        parse_fragment("<w:document><w:body>" + c.body + "</w:body></w:document>");
    const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
    const ThesisRoles roles = paragraph_roles(scan, styles, Variant::fix);
    std::vector<std::string> pages;
    for (const ParagraphRole& r : roles.paragraphs) pages.emplace_back(r.page);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(roles.first_chapter, c.first_chapter);
  }
}

// A chapter line with its first section right after it: the fix and the
// diagnosis take them for a chapter and its section; the common reading
// still takes such close lines for a list of chapters, no headings.
TEST(ParagraphRoles, ChapterLinesCloseTogether) {
  const XmlDocument doc =
      parse_fragment("<w:document><w:body>" + para("第一章 绪论") + para("第一节 背景") +
                     para("本章介绍研究背景与意义。") + para("本章还介绍全文的结构。") +
                     para("本章小结。") + para("第二章 方法") + "</w:body></w:document>");
  const docxutils::StyleMap styles;
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  for (const Variant v : {Variant::common, Variant::fix, Variant::check}) {
    SCOPED_TRACE(static_cast<int>(v));
    const ThesisRoles roles = paragraph_roles(scan, styles, v);
    EXPECT_TRUE(roles.paragraphs[0].clustered);
    EXPECT_TRUE(roles.paragraphs[1].clustered);
    EXPECT_EQ(roles.paragraphs[1].role == Role::heading, v != Variant::common);
    EXPECT_FALSE(roles.paragraphs[5].clustered);
    EXPECT_EQ(roles.paragraphs[5].role, Role::heading);
  }
  for (const Variant v : {Variant::fix, Variant::check}) {
    const ThesisRoles roles = paragraph_roles(scan, styles, v);
    EXPECT_EQ(roles.paragraphs[0].level, 1);
    EXPECT_EQ(roles.paragraphs[1].level, 2);
  }
}

}  // namespace
}  // namespace dvn::thesis
