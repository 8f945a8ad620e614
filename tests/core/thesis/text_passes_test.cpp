#include "dvn/core/thesis/text_passes.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

namespace dx = docxutils;
using dvn::testing::parse_fragment;
using dx::ListLabel;
namespace lc = dvn::testing::list_cases;

const char* const kStyles =
    "<w:styles>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"MyTitle\"><w:name w:val=\"我的标题\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"00001d\"><w:name w:val=\"论文二级\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"BodyList\"><w:name w:val=\"列表正文\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"StyleList\"><w:name w:val=\"样式编号\"/>"
    "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"
    "</w:styles>";

// Lists 1 to 9 (list_cases::decimal_lists).
std::string numbering_part() {
  return "<w:numbering>" + dvn::testing::list_cases::decimal_lists() + "</w:numbering>";
}

std::string para(std::string_view text, std::string_view style = "", std::string_view ppr = "") {
  std::string out = "<w:p>";
  if (!style.empty() || !ppr.empty()) {
    out += "<w:pPr>";
    if (!style.empty()) out += "<w:pStyle w:val=\"" + std::string(style) + "\"/>";
    out += std::string(ppr) + "</w:pPr>";
  }
  if (!text.empty()) out += "<w:r><w:t>" + std::string(text) + "</w:t></w:r>";
  return out + "</w:p>";
}

// The fix's reading of a main part whose body holds `body`, with the
// styles and lists above: its scan, labels, roles and the body's text.
struct Reading {
  dx::XmlDocument styles;
  dx::XmlDocument numbering;
  dx::XmlDocument document;
  dx::StyleMap map;
  dx::DocumentScan scan;
  dx::ListLabels labels;
  ThesisRoles roles;
  std::vector<bool> body;
  StyleIds heading_sids = {"00001d"};

  explicit Reading(std::string_view body_xml, std::string_view numbering_xml = {},
                   std::string_view prefix = "w")
      : styles(parse_fragment(kStyles, prefix)),
        numbering(parse_fragment(
            numbering_xml.empty() ? numbering_part() : std::string(numbering_xml), prefix)),
        document(parse_fragment(
            "<w:document><w:body>" + std::string(body_xml) + "<w:sectPr/></w:body></w:document>",
            prefix)),
        map(dx::style_map_from(styles.root())),
        scan(dx::scan_document(document.root())),
        labels(numbering.root(), styles.root(), scan.paras) {
    dx::set_list_labels(scan.facts, labels);
    roles = paragraph_roles(scan, map, Variant::fix, heading_sids);
    body = body_text_flags(scan.facts, roles);
  }

  std::vector<std::optional<ListLabel>> as_text() const {
    return labels_as_text(scan.paras, scan.facts, body, labels, map, heading_sids);
  }
  // The paragraphs whose label becomes text.
  std::vector<std::size_t> labelled() const {
    std::vector<std::size_t> out;
    const std::vector<std::optional<ListLabel>> l = as_text();
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (l[i]) out.push_back(i);
    }
    return out;
  }
  // The paragraphs whose marks convert, with how many.
  std::vector<std::pair<std::size_t, std::size_t>> punctuated() const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < scan.facts.size(); ++i) {
      const std::size_t n =
          punctuation_changes(scan.facts[i], std::nullopt, body[i], map, heading_sids);
      if (n > 0) out.emplace_back(i, n);
    }
    return out;
  }
};

// A thesis with a mark to convert and a list label in every kind of
// paragraph, numbered by its index.
std::string thesis() {
  const std::string c = ",";
  // The cover's line reads as a sentence with its label: 「1. 本学位论文……。」
  // is no chapter, as it would be no chapter typed.
  return para("本学位论文" + c + "为本人独立完成。", "", lc::num_pr(1)) +        // 0 the cover
         para("第1章 绪论" + c + "背景", "Heading1", lc::num_pr(2)) +            // 1 chapter
         para("研究方法,主要包括:调查", "", lc::num_pr(9)) +                     // 2 prose
         para("表1 数据" + c + "说明", "", lc::num_pr(3)) +                      // 3 caption
         "<w:tbl><w:tr><w:tc>" + para("表内" + c + "文字", "", lc::num_pr(3)) +  // 4 table
         "</w:tc></w:tr></w:tbl>" +
         para("1.1 研究背景" + c + "意义", "Heading2", lc::num_pr(4)) +  // 5
         para("绪论" + c + "背景", "TOC1", lc::num_pr(3)) +              // 6 contents
         "<w:p><w:pPr>" + lc::num_pr(3) + "</w:pPr><w:r><w:drawing/></w:r><w:r><w:t>如图" + c +
         "所示</w:t></w:r></w:p>" +                        // 7 picture
         para("", "", lc::num_pr(9)) +                     // 8 empty
         para("说明,如下", "", lc::num_pr(0)) +            // 9 numId 0
         para("要点,一", "MyTitle", lc::num_pr(5)) +       // 10
         para("第二部分,概述", "00001d", lc::num_pr(5)) +  // 11 school's
         "<w:p><w:pPr><w:pStyle w:val=\"BodyList\"/><w:pPrChange w:id=\"1\" w:author=\"A\">"
         "<w:pPr>" +
         lc::num_pr(6) +
         "</w:pPr></w:pPrChange></w:pPr><w:r><w:t>结果,如下</w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>分析:结论</w:t></w:r></w:p>" +  // 12 revision
         para("由样式编号的条目,内容", "StyleList") +                    // 13
         para("参考文献", "Heading1", lc::num_pr(7)) +                   // 14 references
         para("[1] 张三" + c + "论文", "", lc::num_pr(8));               // 15 entry
}

// The passes look at the body's text alone: from the first chapter to the
// reference list, outside tables, captions, pictures and contents lines;
// each paragraph of it that is no heading by its text or its style.
TEST(TextPasses, ThePassesLookAtTheBodysTextAlone) {
  for (const char* prefix : dvn::testing::W_PREFIXES) {
    SCOPED_TRACE(prefix);
    const Reading r(thesis(), "", prefix);
    ASSERT_EQ(r.scan.facts.size(), 16U);
    std::vector<std::size_t> body;
    for (std::size_t i = 0; i < r.body.size(); ++i) {
      if (r.body[i]) body.push_back(i);
    }
    // The section heading and the contents line lie in the body region:
    // the passes' own rules pass them.
    EXPECT_EQ(body, (std::vector<std::size_t>{2, 5, 6, 8, 9, 10, 11, 12, 13}));
    // A numbered heading and a contents paragraph keep their marks; prose
    // in a heading style converts.
    EXPECT_EQ(r.punctuated(), (std::vector<std::pair<std::size_t, std::size_t>>{
                                  {2, 2}, {9, 1}, {10, 1}, {11, 1}, {12, 2}, {13, 1}}));
    // The body's lists that number themselves become text: the list of 2
    // and 8; 10 and 11 are in heading styles, 13 numbered by its style,
    // 12 numbered only in a revision, 9 switched off.
    const std::vector<std::optional<ListLabel>> labels = r.as_text();
    EXPECT_EQ(r.labelled(), (std::vector<std::size_t>{2, 8}));
    EXPECT_EQ(labels[2], (ListLabel{"（1）", " "}));
    EXPECT_EQ(labels[8], (ListLabel{"（2）", " "}));
  }
}

// Which numbered paragraph of the body's text has its label written as
// text: one case per rule, each in a thesis of its own.
TEST(LabelsAsText, EachRuleOfTheNumberingPass) {
  struct Case {
    const char* what;
    std::string paragraph;  // after the chapter heading
    std::string list;       // the level text of list 1, or empty
    bool written;
  };
  const Case cases[] = {
      {"prose", para("研究方法如下所述。", "", lc::num_pr(1)), "%1.", true},
      {"a label of another form", para("上车站点推算方法", "", lc::num_pr(1)), "（%1）", true},
      // Its label would make it a numbered heading (「1.数据处理量大」):
      // the next fix and the check would read it as a chapter.
      {"a label that makes a heading", para("数据处理量大", "", lc::num_pr(1)), "%1.", false},
      {"a label that makes a heading, 、", para("可查询性强", "", lc::num_pr(1)), "%1、", false},
      {"long prose after the same label",
       para("系统的数据处理量大，查询响应必须及时。", "", lc::num_pr(1)), "%1.", true},
      {"numbering switched off", para("研究方法如下所述。", "", lc::num_pr(0)), "%1.", false},
      {"a heading style", para("研究方法如下所述。", "Heading2", lc::num_pr(1)), "（%1）", false},
      {"the school's heading style", para("研究方法如下所述。", "00001d", lc::num_pr(1)), "（%1）",
       false},
      {"a structural title's text", para("致谢", "", lc::num_pr(1)), "（%1）", false},
      {"a contents line's text", para("第二章 方法……12", "", lc::num_pr(1)), "（%1）", false},
      {"numbered by its style", para("研究方法如下所述。", "StyleList"), "（%1）", false},
      {"a list without a certain label", para("研究方法如下所述。", "", lc::num_pr(1)), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string numbering =
        c.list.empty() ? std::string("<w:numbering/>")
                       : "<w:numbering>" + lc::abstract_num(1, lc::lvl(0, "decimal", c.list)) +
                             lc::num(1, 1) + "</w:numbering>";
    const Reading r(para("第1章 绪论", "Heading1") + c.paragraph + para("本章正文。"), numbering);
    ASSERT_TRUE(r.body[1]);
    EXPECT_EQ(r.labelled(), c.written ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
  }
}

// A list turns into text whole or not at all: with a member that keeps its
// numbering (a table cell, a paragraph outside the body's text, one whose
// label would make a heading), every member keeps its own, or the kept one
// would be counted without the others and show another number.
TEST(LabelsAsText, AListTurnsIntoTextWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::size_t> written;
  };
  const Case cases[] = {
      {"every member is body text",
       para("第1章 绪论", "Heading1") + para("上车站点推算方法。", "", lc::num_pr(9)) +
           para("下车站点推算方法。", "", lc::num_pr(9)),
       {1, 2}},
      {"a member in a table",
       para("第1章 绪论", "Heading1") + para("上车站点推算方法。", "", lc::num_pr(9)) +
           "<w:tbl><w:tr><w:tc>" + para("表内条目", "", lc::num_pr(9)) + "</w:tc></w:tr></w:tbl>" +
           para("下车站点的推算方法如下。", "", lc::num_pr(1)),
       {3}},
      {"a member before the body",
       para("封面上的编号条目", "", lc::num_pr(9)) + para("第1章 绪论", "Heading1") +
           para("上车站点推算方法。", "", lc::num_pr(9)),
       {}},
      {"a member that its label would make a heading",
       para("第1章 绪论", "Heading1") +
           para("系统的数据处理量大，查询响应必须及时。", "", lc::num_pr(1)) +
           para("可查询性强", "", lc::num_pr(1)),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reading r(c.body);
    EXPECT_EQ(r.labelled(), c.written);
  }
}

// The marks the punctuation pass converts: those converted_marks finds, in
// the body's text, but for structural titles, numbered headings and
// contents paragraphs by their text, field or style.
TEST(PunctuationChanges, TheMarksOfTheBodysTextThatConvert) {
  struct Case {
    const char* what;
    std::string paragraph;  // after the chapter heading
    std::size_t changes;
  };
  const Case cases[] = {
      {"prose", para("研究方法,主要包括:调查"), 2},
      {"a mark after a Latin letter or a digit stays", para("当x=1,y=2时取得最小值。"), 0},
      {"no mark that changes", para("研究方法。"), 0},
      {"a numbered heading by its text", para("2.1 研究方法,概述"), 0},
      {"a structural title", para("致谢"), 0},
      {"a contents line", para("第二章 方法,概述……12"), 0},
      {"a contents style", para("绪论,背景", "TOC1"), 0},
      {"a contents field",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
       "xml:space=\"preserve\"> TOC \\o \"1-3\" </w:instrText></w:r><w:r><w:t>绪论,背景</w:t>"
       "</w:r></w:p>",
       0},
      {"a contents entry's page reference",
       "<w:p><w:hyperlink><w:r><w:t>绪论,背景</w:t></w:r><w:r><w:instrText> PAGEREF _Toc12 "
       "\\h </w:instrText></w:r></w:hyperlink></w:p>",
       0},
      {"another field",
       "<w:p><w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:t>绪论,背景"
       "</w:t></w:r></w:p>",
       1},
      {"a style of another name", para("绪论,背景", "BodyList"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reading r(para("第1章 绪论", "Heading1") + c.paragraph + para("本章正文。"));
    const std::size_t n =
        punctuation_changes(r.scan.facts[1], std::nullopt, r.body[1], r.map, r.heading_sids);
    EXPECT_EQ(n, c.changes);
    // Outside the body's text nothing converts.
    EXPECT_EQ(punctuation_changes(r.scan.facts[1], std::nullopt, false, r.map, r.heading_sids), 0U);
  }
}

// Without a first chapter nothing is the body's text; without a reference
// list the body runs to the end, the reference heading then a structural
// title and its entry body text.
TEST(TextPasses, TheBodyRegionBoundsThePasses) {
  std::string without_chapter = thesis();
  // The chapter and the section lose their headings' form, and no line
  // shows a number that would make it a chapter: the lists of 「N.」 are
  // gone from the numbering.
  for (const char* from : {"第1章 绪论", "1.1 研究背景"}) {
    const std::string f = from;
    without_chapter.replace(without_chapter.find(f), f.size(), "绪论的说明");
  }
  for (const char* style : {"\"Heading1\"", "\"Heading2\""}) {
    std::string::size_type at = 0;
    while ((at = without_chapter.find(style, at)) != std::string::npos) {
      without_chapter.replace(at, std::string_view(style).size(), "\"a\"");
    }
  }
  const Reading none(without_chapter, "<w:numbering>" +
                                          lc::abstract_num(9, lc::lvl(0, "decimal", "（%1）")) +
                                          lc::num(9, 9) + "</w:numbering>");
  EXPECT_EQ(none.roles.first_chapter, std::nullopt);
  EXPECT_EQ(none.punctuated(), (std::vector<std::pair<std::size_t, std::size_t>>{}));
  EXPECT_EQ(none.labelled(), std::vector<std::size_t>{});

  std::string without_references = thesis();
  const std::string heading = para("参考文献", "Heading1", lc::num_pr(7));
  without_references.replace(without_references.find(heading), heading.size(),
                             para("本文的结论与展望如下所述,共分三点。", "", lc::num_pr(7)));
  const Reading open(without_references);
  EXPECT_EQ(open.roles.reference_heading, std::nullopt);
  EXPECT_TRUE(open.body[14]);
  EXPECT_TRUE(open.body[15]);
  // The entry 「1.[1] 张三,论文」 would read as a chapter: it keeps its
  // list; the prose before it is written.
  EXPECT_EQ(open.labelled(), (std::vector<std::size_t>{2, 8, 14}));
}

}  // namespace
}  // namespace dvn::thesis
