/*
 * Checks how captions, notes and pictures in a thesis body are recognised. Small string builders
 * assemble WordprocessingML, parse_fragment turns it into a document, and the structural tests ask
 * body_flow for the children of the body and has_image for pictures. The wording tests need no
 * XML: they pass plain strings to the text predicates and to classify_after_caption, whose
 * category name then goes through caption_target for the comparison. The cases sit in tables, so a
 * new wording is one more row, and the trace names the row that fails.
 */
#include "dvn/core/headings_fix/captions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/captions.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

std::string doc(const std::string& body) {
  return "<w:document><w:body>" + body + "</w:body></w:document>";
}
std::string para(const std::string& text) {
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}
// The cell takes finished markup, not plain text, so a caller wraps words in para() first. Without
// an argument the cell holds one paragraph.
std::string table(const std::string& cell = para("数据")) {
  return "<w:tbl><w:tr><w:tc>" + cell + "</w:tc></w:tr></w:tbl>";
}

TEST(BodyFlow, ListsTheDirectChildrenOfTheBody) {
  // The body has five direct children: a paragraph, a table, w:sdt, w:bookmarkStart and w:sectPr.
  // The paragraph "b" inside the content control must not surface as an entry of its own, so five
  // kinds are expected, not six.
  const XmlDocument d = parse_fragment(
      doc(para("a") + table() + "<w:sdt><w:sdtContent>" + para("b") +
          "</w:sdtContent></w:sdt><w:bookmarkStart w:id=\"0\" w:name=\"x\"/><w:sectPr/>"));
  const std::vector<docxutils::FlowEntry> flow = docxutils::body_flow(d.root());
  std::vector<docxutils::FlowKind> kinds;
  for (const docxutils::FlowEntry& e : flow) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<docxutils::FlowKind>{
                       docxutils::FlowKind::p, docxutils::FlowKind::tbl, docxutils::FlowKind::other,
                       docxutils::FlowKind::other, docxutils::FlowKind::other}));
  // The entry keeps its element even when the kind is only "other", so a caller can still tell a
  // content control from a bookmark or section by name.
  EXPECT_EQ(docxutils::local_name(flow[2].element), "sdt");

  // A root without w:body gives an empty list, not an error.
  const XmlDocument no_body = parse_fragment("<w:document/>");
  EXPECT_TRUE(docxutils::body_flow(no_body.root()).empty());
}

TEST(HasImage, DrawingsPicturesAndShapesInAnyNamespace) {
  struct Case {
    const char* name;
    const char* xml;
    bool expected;
  };
  // A shape or imagedata counts under any namespace, as x:imagedata shows, but not without one.
  // The whole local name has to match, so v:shapetype is not taken for v:shape.
  const Case cases[] = {
      {"drawing", "<w:p><w:r><w:drawing/></w:r></w:p>", true},
      {"VML picture",
       "<w:p><w:r><w:pict><v:shape><v:imagedata r:id=\"rId5\"/></v:shape>"
       "</w:pict></w:r></w:p>",
       true},
      {"a shape alone", "<w:p><w:r><w:object><v:shape/></w:object></w:r></w:p>", true},
      {"imagedata in another namespace", "<w:p xmlns:x=\"urn:x\"><w:r><x:imagedata/></w:r></w:p>",
       true},
      {"a shape in no namespace", "<w:p><w:r><shape/><imagedata/></w:r></w:p>", false},
      {"shapetype is no shape", "<w:p><w:r><w:object><v:shapetype/></w:object></w:r></w:p>", false},
      {"text only", "<w:p><w:r><w:t>图1</w:t></w:r></w:p>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument d = parse_fragment(c.xml);
    EXPECT_EQ(docxutils::has_image(d.root()), c.expected);
  }
  // A null pugi node, such as a failed lookup returns, has to give false.
  EXPECT_FALSE(docxutils::has_image(pugi::xml_node()));
}

TEST(CaptionText, TableAndFigureWordings) {
  struct Case {
    const char* text;
    bool table;
    bool figure;
  };
  // Each text goes through both predicates, so a row also shows that a table caption is not taken
  // for a figure caption. An English word needs a blank or a dot before its number ("Tab.3"
  // passes, "Table3" does not), while 表3-1 needs neither. The prefix 续 is accepted before 表 but
  // not before 图.
  const Case cases[] = {
      {"表3-1 样本分布", true, false},
      {"  表 3-1 样本分布  ", true, false},
      {"续表 3-1", true, false},
      {"续 表3", true, false},
      {"Table 3-1 Distribution", true, false},
      {"TABLE 3", true, false},
      {"Tab.3", true, false},
      {"tab 3", true, false},
      {"表１ 样本", true, false},  // full-width digit
      {"\u3000续表2", true, false},
      // Only the start of the text counts: a mention in prose is none.
      {"（表１）", false, false},
      {"见下(表2)", false, false},
      {"数据 表2", false, false},
      {"…见 表1-1 ，可以看出…", false, false},
      {"结果如 Table 2 所示", false, false},
      {"由 图2-1 可见", false, false},
      {"如表3-1所示，……", false, false},
      {"Table3", false, false},
      {"表格", false, false},
      {"图2-1 系统结构", false, true},
      {"Fig. 2-1 System", false, true},
      {"fig.2", false, true},
      {"Figure 3", false, true},
      {"Figure3", false, false},
      {"如图2-1所示", false, false},
      {"续图 2", false, false},
      {"", false, false},
      {"   ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(thesis::is_table_caption_text(c.text), c.table);
    EXPECT_EQ(thesis::is_figure_caption_text(c.text), c.figure);
  }
  // A label is one lower-case letter in half-width or full-width brackets at the start of the
  // text. Blanks may surround it, and nothing has to follow it, as （a） shows.
  for (const char* labels : {"(a) 原图", "（b）结果", " ( c ) 细节", "（a）"}) {
    EXPECT_TRUE(thesis::is_subfigure_labels_text(labels)) << labels;
  }
  for (const char* other : {"(1) 原图", "(A) 原图", "a) 原图", "（ab） 原图", "见(a)"}) {
    EXPECT_FALSE(thesis::is_subfigure_labels_text(other)) << other;
  }
}

TEST(ClassifyAfterCaption, EnglishAndContinuedCaptionsAndNotes) {
  struct Case {
    const char* text;
    bool is_table;
    std::optional<CaptionTarget> expected;
  };
  // is_table says which kind of caption came before, and it decides the result: "Source: survey
  // data" is a table note after a table and a figure note after a figure. A table wording after a
  // figure gives nothing. "Tablet" and "Figs" show that the opening word has to match as a whole.
  const Case cases[] = {
      {"Table 3-1 Distribution of samples", true, caption::TABLE},
      {"Tab. 3-1 Samples", true, caption::TABLE},
      {"续表3-1", true, caption::TABLE},
      {"续 表3-1", true, caption::TABLE},
      {"Tablet computers", true, std::nullopt},
      {"注：数据经四舍五入", true, caption::TABLE_NOTE},
      {"本表资料来源于统计年鉴", true, caption::TABLE_NOTE},
      {"Source: survey data", true, caption::TABLE_NOTE},
      {"SOURCE: survey", true, std::nullopt},  // only the two casings listed
      {"表中数据显示……", true, std::nullopt},
      {"Fig. 2-1 System structure", false, caption::FIGURE},
      {"Figure 2 System", false, caption::FIGURE},
      {"Source: survey data", false, caption::FIGURE_NOTE},
      {"Table 1 after a figure", false, std::nullopt},
      {"Figs are fruit", false, std::nullopt},
      {"  ", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string_view> category =
        thesis::classify_after_caption(c.text, c.is_table);
    // The category is mapped to its target only when there is one, so nullopt is compared as it is
    // and never reaches caption_target.
    EXPECT_EQ(category ? std::optional(caption_target(*category)) : std::nullopt, c.expected);
  }
}

TEST(CaptionTarget, EachCategoryWithTheKindOfItsRecord) {
  struct Case {
    std::string_view category;
    std::string_view kind;
  };
  // Notes use one string for both category and kind, while captions add "_caption" to the kind, so
  // the two fields cannot stand in for each other.
  const Case cases[] = {{"table", "table_caption"},
                        {"figure", "figure_caption"},
                        {"table_note", "table_note"},
                        {"figure_note", "figure_note"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    const CaptionTarget target = caption_target(c.category);
    EXPECT_EQ(target.category, c.category);
    EXPECT_EQ(target.kind, c.kind);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
