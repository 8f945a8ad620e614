/*
 * Tests which paragraphs the tables and pictures of a document claim as captions, notes or labels.
 * Each case builds a small body from the helpers below, parses it, scans it and compares the
 * claims as pairs of text and category. The first test covers tables, whose Chinese caption stands
 * above them; the second covers pictures, whose caption stands below. Many cases expect no claim,
 * since prose that mentions a figure or table must not be taken for its caption.
 */
#include "dvn/core/thesis/captions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

std::string doc(const std::string& body) {
  return "<w:document><w:body>" + body + "</w:body></w:document>";
}
// xml:space keeps runs of blanks, which the case with two part labels on one line needs, as its
// expected text repeats them. The text goes in unescaped, so it must not contain & or <.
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

// The claims of the document `root` as (text, category), in the order of
// their first claim.
using Claims = std::vector<std::pair<std::string, std::string>>;
// Each claim holds an index into scan.facts, which is resolved to its text here so that a failing
// case shows readable lines. Texts and categories are copied into strings because the scan ends
// with this function.
Claims claims(pugi::xml_node root) {
  const docxutils::DocumentScan scan = docxutils::scan_document(root);
  Claims out;
  for (const auto& [index, category] : claim_captions(scan)) {
    out.emplace_back(scan.facts[index].text, std::string(category));
  }
  return out;
}

TEST(ClaimCaptions, TablesClaimTheCaptionBeforeAndTheLineAfter) {
  struct Case {
    const char* name;
    std::string body;
    Claims expected;
  };
  // Below a table, an English caption or a continued one (续表4) is claimed, but a plain Chinese one
  // is not. In the override case, 表3-2 资料来源统计 follows the first table and contains the words of a
  // source note; the second table claims it as its caption, so its category is "table" while it
  // stays second in the order.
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
  // Each case runs under two namespace prefixes, so that the claims cannot come to depend on the
  // literal "w".
  for (const char* prefix : {"w", "ns3"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument d = parse_fragment(doc(c.body), prefix);
      EXPECT_EQ(claims(d.root()), c.expected);
    }
  }
}

TEST(ClaimCaptions, PicturesClaimTheirCaptionBelowAndTheLineAfterIt) {
  struct Case {
    const char* name;
    std::string body;
    Claims expected;
  };
  const std::string vml_picture =
      "<w:p><w:r><w:pict><v:shape><v:imagedata r:id=\"rId5\"/></v:shape></w:pict></w:r></w:p>";
  // The paragraph's own text reads like a caption, so this shows that a picture looks for its
  // caption only in the paragraphs after its own.
  const std::string picture_with_text =
      "<w:p><w:r><w:drawing/></w:r><w:r><w:t>图2-1 自带文字</w:t></w:r></w:p>";
  // The first line of text after a picture decides: 如图2-1所示 ends the search, even with a real
  // caption right after it. Part labels are the exception, but they count only if a caption
  // follows. For 图8 the labels (a) and (b) wait across the second picture until the caption
  // confirms both; for 图9 prose comes first, so neither the labels nor the caption are claimed.
  // Lettered labels qualify, while the numbered (1) reads as an enumeration.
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
      {"a label under each picture, and the caption under them all",
       kPicture + para("(a) 原图") + kPicture + para("(b) 结果") + para("图8 对比"),
       {{"(a) 原图", "figure"}, {"(b) 结果", "figure"}, {"图8 对比", "figure"}}},
      {"labels under pictures with prose before the caption claim nothing",
       kPicture + para("(a) 原图") + kPicture + para("由上图可见，……") + para("图9 对比"),
       {}},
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
    EXPECT_EQ(claims(d.root()), c.expected);
  }
}

}  // namespace
}  // namespace dvn::thesis
