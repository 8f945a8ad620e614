#include "dvn/core/headings_fix/captions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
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
const std::string kEmpty = "<w:p/>";
const std::string kPicture =
    "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><pic:pic/></a:graphicData>"
    "</a:graphic></wp:inline></w:drawing></w:r></w:p>";
std::string table(const std::string& cell = para("数据")) {
  return "<w:tbl><w:tr><w:tc>" + cell + "</w:tc></w:tr></w:tbl>";
}

// The claims as (text, category) in the map's order.
using Claims = std::vector<std::pair<std::string, std::string>>;
Claims claims(const CaptionTargets& targets) {
  Claims out;
  for (const auto& [p, target] : targets) {
    EXPECT_EQ(std::string(target.kind),
              std::string(target.category == "table"    ? "table_caption"
                          : target.category == "figure" ? "figure_caption"
                                                        : target.category));
    out.emplace_back(paragraph_text(p), std::string(target.category));
  }
  return out;
}

TEST(BodyFlow, ListsTheDirectChildrenOfTheBody) {
  const XmlDocument d = parse_fragment(
      doc(para("a") + table() + "<w:sdt><w:sdtContent>" + para("b") +
          "</w:sdtContent></w:sdt><w:bookmarkStart w:id=\"0\" w:name=\"x\"/><w:sectPr/>"));
  const std::vector<docxutils::FlowEntry> flow = docxutils::body_flow(d.root());
  std::vector<docxutils::FlowKind> kinds;
  for (const docxutils::FlowEntry& e : flow) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<docxutils::FlowKind>{
                       docxutils::FlowKind::p, docxutils::FlowKind::tbl, docxutils::FlowKind::other,
                       docxutils::FlowKind::other, docxutils::FlowKind::other}));
  EXPECT_EQ(docxutils::local_name(flow[2].element), "sdt");

  const XmlDocument no_body = parse_fragment("<w:document/>");
  EXPECT_TRUE(docxutils::body_flow(no_body.root()).empty());
}

TEST(HasImage, DrawingsPicturesAndShapesInAnyNamespace) {
  struct Case {
    const char* name;
    const char* xml;
    bool expected;
  };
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
  EXPECT_FALSE(docxutils::has_image(pugi::xml_node()));
}

TEST(CaptionText, TableAndFigureWordings) {
  struct Case {
    const char* text;
    bool table;
    bool figure;
  };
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
    EXPECT_EQ(category ? std::optional(caption_target(*category)) : std::nullopt, c.expected);
  }
}

TEST(CaptionTargetsSearch, TablesClaimTheCaptionBeforeAndTheLineAfter) {
  struct Case {
    const char* name;
    std::string body;
    Claims expected;
  };
  const Case cases[] = {
      {"caption above, note below",
       para("如表3-1所示，样本分布如下。") + para("表3-1 样本分布") + table() +
           para("资料来源：调查数据") + para("表中数据显示……"),
       {{"表3-1 样本分布", "table"}, {"资料来源：调查数据", "table_note"}}},
      {"empty and picture paragraphs passed over",
       para("表1 结果") + kEmpty + kPicture + table() + kEmpty + para("注：单位为元"),
       {{"表1 结果", "table"}, {"注：单位为元", "table_note"}}},
      {"a Chinese caption below a table is not claimed", table() + para("表1 结果"), {}},
      {"English and continued captions after a table",
       para("表2 参数") + table() + para("Table 2 Parameters") + para("表4 其他") + table() +
           para("续表4"),
       {{"表2 参数", "table"},
        {"Table 2 Parameters", "table"},
        {"表4 其他", "table"},
        {"续表4", "table"}}},
      {"two tables sharing one caption",
       para("表5 对比") + table() + table() + para("正文继续。"),
       {{"表5 对比", "table"}}},
      {"the next table's caption overrides a note and keeps its place",
       para("表3-1 样本") + table() + para("表3-2 资料来源统计") + table(),
       {{"表3-1 样本", "table"}, {"表3-2 资料来源统计", "table"}}},
      {"prose before a table", para("如表3-1所示，……") + table(), {}},
      {"prose mentioning a table after a blank",
       para("结果见 表1-1 ，可以看出差异明显。") + table() + para("正文继续。"),
       {}},
      {"a caption in a table cell is not claimed",
       table(para("表1 内部") + kPicture + para("图1 内部")) + para("正文。"),
       {}},
      {"a caption in a content control is not claimed",
       "<w:sdt><w:sdtContent>" + para("表1 控件") + "</w:sdtContent></w:sdt>" + table(),
       {}},
  };
  for (const char* prefix : {"w", "ns3"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument d = parse_fragment(doc(c.body), prefix);
      EXPECT_EQ(claims(caption_targets(d.root())), c.expected);
    }
  }
}

TEST(CaptionTargetsSearch, PicturesClaimTheirCaptionBelowAndTheLineAfterIt) {
  struct Case {
    const char* name;
    std::string body;
    Claims expected;
  };
  const std::string vml_picture =
      "<w:p><w:r><w:pict><v:shape><v:imagedata r:id=\"rId5\"/></v:shape></w:pict></w:r></w:p>";
  const std::string picture_with_text =
      "<w:p><w:r><w:drawing/></w:r><w:r><w:t>图2-1 自带文字</w:t></w:r></w:p>";
  const Case cases[] = {
      {"caption and English caption",
       kPicture + para("图2-1 系统结构") + para("Fig. 2-1 System structure") + para("正文。"),
       {{"图2-1 系统结构", "figure"}, {"Fig. 2-1 System structure", "figure"}}},
      {"caption and source",
       vml_picture + kEmpty + para("图2-2 流程") + para("Source: survey data"),
       {{"图2-2 流程", "figure"}, {"Source: survey data", "figure_note"}}},
      {"如图2-1所示 claims nothing, not even after it",
       kPicture + para("如图2-1所示") + para("图2-1 系统结构"),
       {}},
      {"a caption above a picture is not claimed", para("图3 上方") + kPicture, {}},
      {"a picture paragraph with text does not claim itself",
       picture_with_text + para("图2-3 下一段"),
       {{"图2-3 下一段", "figure"}}},
      {"several pictures find one caption",
       kPicture + kPicture + para("图4 组图") + para("注：左为前，右为后"),
       {{"图4 组图", "figure"}, {"注：左为前，右为后", "figure_note"}}},
      {"prose mentioning a figure after a blank claims nothing",
       kPicture + para("由 图2-1 可见，结构清晰。") + para("注：示意"),
       {}},
      {"prose after the caption stays",
       kPicture + para("图5 结果") + para("由图5可见，……"),
       {{"图5 结果", "figure"}}},
      {"the labels of the figure's parts go with its caption",
       kPicture + para("（a） 原图        （b）结果") + para("图6 对比") + para("注：同一样本"),
       {{"（a） 原图        （b）结果", "figure"},
        {"图6 对比", "figure"},
        {"注：同一样本", "figure_note"}}},
      {"labels without a caption after them claim nothing",
       kPicture + para("(a) 原图 (b) 结果") + para("由上图可见，……"),
       {}},
      {"an enumeration after a picture is no labels",
       kPicture + para("(1) 原图") + para("图7 对比"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument d = parse_fragment(doc(c.body));
    EXPECT_EQ(claims(caption_targets(d.root())), c.expected);
  }
}

TEST(CaptionTargetsMap, AClaimAgainReplacesTheTargetAndKeepsThePlace) {
  const XmlDocument d = parse_fragment(doc(para("a") + para("b")));
  const std::vector<docxutils::FlowEntry> flow = docxutils::body_flow(d.root());
  CaptionTargets targets;
  targets.claim(flow[0].element, caption::TABLE_NOTE);
  targets.claim(flow[1].element, caption::FIGURE);
  targets.claim(flow[0].element, caption::TABLE);
  ASSERT_EQ(targets.size(), 2U);
  EXPECT_EQ(targets.begin()->first, flow[0].element);
  EXPECT_EQ(targets.find(flow[0].element), caption::TABLE);
  EXPECT_EQ(targets.find(d.root()), std::nullopt);
  EXPECT_TRUE(targets.contains(flow[1].element));
}

}  // namespace
}  // namespace dvn::headings_fix
