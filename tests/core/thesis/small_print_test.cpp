/*
 * Checks which short, small-sized paragraphs beside a table or picture are flagged as small print,
 * and how a paragraph's explicit size is read. The flag cases build a body from string fragments
 * and hand it to texts_found, which scans it, claims the captions, computes the flags and returns
 * the texts of the flagged paragraphs. Captions must be claimed before the flags are computed,
 * because a claimed paragraph is left out of the result. Sizes are w:sz values, which count
 * half-points, so 18 means 9 pt.
 */
#include "dvn/core/thesis/small_print.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/captions.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using base::Json;
using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

// An unusable value does not end the search: 10.5, 12pt and an empty value are passed over until
// 18 is found. Zero is a real result and must stay distinct from nullopt, which means that no run
// states a size.
TEST(ExplicitFontSize, TheFirstRunWithAUsableSize) {
  struct Case {
    const char* name;
    const char* xml;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"none", "<w:p><w:r><w:t>a</w:t></w:r></w:p>", std::nullopt},
      {"first sized run decides",
       "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr></w:r>"
       "<w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:r></w:p>",
       21},
      {"a fraction or a unit is passed over",
       "<w:p><w:r><w:rPr><w:sz w:val=\"10.5\"/></w:rPr></w:r>"
       "<w:r><w:rPr><w:sz w:val=\"12pt\"/></w:rPr></w:r>"
       "<w:r><w:rPr><w:sz w:val=\"\"/></w:rPr></w:r>"
       "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:r></w:p>",
       18},
      {"only w:sz counts", "<w:p><w:r><w:rPr><w:szCs w:val=\"18\"/></w:rPr></w:r></w:p>",
       std::nullopt},
      {"the paragraph mark is no run",
       "<w:p><w:pPr><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:pPr></w:p>", std::nullopt},
      {"runs in a hyperlink count",
       "<w:p><w:hyperlink><w:r><w:rPr><w:sz w:val=\"20\"/></w:rPr></w:r></w:hyperlink></w:p>", 20},
      {"zero is a size", "<w:p><w:r><w:rPr><w:sz w:val=\"0\"/></w:rPr></w:r></w:p>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = parse_fragment(c.xml);
    EXPECT_EQ(explicit_font_size(doc.root()), c.expected);
  }
}

// The schema wants w:pPr as the first child of w:p, so it goes before the run. The text is
// inserted without escaping and must not contain markup characters.
std::string sized(const std::string& text, int sz, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") +
         "<w:r><w:rPr><w:sz w:val=\"" + std::to_string(sz) + "\"/></w:rPr><w:t>" + text +
         "</w:t></w:r></w:p>";
}
std::string plain(const std::string& text) {
  return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}
const std::string kEmpty = "<w:p/>";
// A table takes two paragraph indexes, one per cell. Its first cell is set at 18 and yet appears
// in no expected list, so the cases also show that text inside a table is not flagged.
const std::string kTable =
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>格</w:t></w:r></w:p>"
    "</w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>";
const std::string kPicture = "<w:p><w:r><w:drawing/></w:r></w:p>";

// Each character takes three bytes in UTF-8, so the 80-character case is 240 bytes long and would
// fail if the limit counted bytes.
std::string chars(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += "字";
  return out;
}

// The texts of the flagged paragraphs of `doc`, with the first chapter and
// the reference heading at the indexes given, the captions claimed as the
// roles claim them.
std::vector<std::string> texts_found(const XmlDocument& doc, const Json& body_sz,
                                     std::optional<std::size_t> first_chap = std::nullopt,
                                     std::optional<std::size_t> ref_start = std::nullopt) {
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  ThesisRoles roles;
  // Both indexes are exclusive bounds. In the body 前, table, 后 the two lines have indexes 0 and 3:
  // a first chapter at 2 keeps 后 and one at 3 drops it, while references at 3 keep 前 and drop 后.
  roles.first_chapter = first_chap;
  roles.reference_heading = ref_start;
  for (const auto& [index, category] : claim_captions(scan)) {
    roles.captions.emplace_back(index, category);
  }
  const XmlDocument styles = parse_fragment(
      "<w:styles><w:style w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
      "<w:style w:styleId=\"Small\"><w:name w:val=\"小字\"/></w:style></w:styles>");
  const profile::LevelSpec body(Json{{"sz", body_sz}});
  const std::vector<bool> found =
      small_print_flags(scan.paras, scan.facts, scan.flow, roles, body.number("sz"),
                        docxutils::style_map_from(styles.root()), {});
  std::vector<std::string> out;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // A flagged paragraph without text adds an empty string, which keeps it distinct from finding
    // nothing.
    if (found[i]) out.push_back(scan.facts[i].text);
  }
  return out;
}

TEST(SmallPrintFlags, ShortSmallLinesWithinTwoPositionsOfATableOrPicture) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> expected;
    std::optional<std::size_t> first_chap = std::nullopt;
    std::optional<std::size_t> ref_start = std::nullopt;
  };
  const std::string field =
      "<w:p><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:instrText> PAGEREF _Toc1 \\h"
      "</w:instrText><w:t>目录行</w:t></w:r></w:p>";
  // Distance counts positions, and an empty paragraph uses one up: line, empty, table is two away
  // and is flagged, while a second empty paragraph puts the line out of reach. With the body at
  // 24, size 22 is small enough and 23 is not.
  const Case cases[] = {
      {"22 directly below a table", kTable + sized("统计局 2020", 22), {"统计局 2020"}},
      {"23 is not small enough", kTable + sized("统计局 2020", 23), {}},
      {"no explicit size", kTable + plain("统计局 2020"), {}},
      {"two positions above", sized("上方说明", 20) + kEmpty + kTable, {"上方说明"}},
      {"three positions away, empty paragraphs between",
       sized("远处说明", 20) + kEmpty + kEmpty + kTable + kEmpty + kEmpty + sized("远处", 20),
       {}},
      {"next to a picture", kPicture + sized("示意", 18), {"示意"}},
      {"picture-free paragraphs are no objects",
       plain("正文一") + sized("小字", 18) + plain("正文二"),
       {}},
      {"80 characters", kTable + sized(chars(80), 18), {chars(80)}},
      {"81 characters", kTable + sized(chars(81), 18), {}},
      {"80 after stripping",
       kTable + sized("  " + chars(80) + "  ", 18),
       {"  " + chars(80) + "  "}},
      {"an empty small paragraph", kTable + sized("", 18), {""}},
      {"the first sized run decides",
       kTable + "<w:p><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>小</w:t></w:r>"
                "<w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr><w:t>大</w:t></w:r></w:p>",
       {"小大"}},
      {"a recognised caption or note",
       sized("表1 数据", 18) + kTable + sized("资料来源：统计局", 18),
       {}},
      {"contents style and contents field",
       sized("目录一", 18, "<w:pStyle w:val=\"TOC1\"/>") + kTable + field,
       {}},
      {"another style does not matter",
       kTable + sized("图注", 18, "<w:pStyle w:val=\"Small\"/>"),
       {"图注"}},
      {"a structural title", kTable + sized("致谢", 18), {}},
      {"a picture paragraph is no candidate",
       kTable + "<w:p><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:drawing/></w:r></w:p>",
       {}},
      // Indexes count the table's paragraphs: 0 before it, 1 and 2 in it, 3.
      {"only after the first chapter", sized("前", 18) + kTable + sized("后", 18), {"后"}, 2},
      {"the first chapter itself is out", sized("前", 18) + kTable + sized("后", 18), {}, 3},
      {"only before the references",
       sized("前", 18) + kTable + sized("后", 18),
       {"前"},
       std::nullopt,
       3},
      {"no first chapter: from the start",
       sized("前", 18) + kTable + sized("后", 18),
       {"前", "后"}},
  };
  // The second prefix is bound to the same namespace, so a lookup by the literal text w: would
  // fail here.
  for (const char* prefix : {"w", "ns3"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument doc =
          parse_fragment("<w:document><w:body>" + c.body + "</w:body></w:document>", prefix);
      EXPECT_EQ(texts_found(doc, 24, c.first_chap, c.ref_start), c.expected);
    }
  }
}

TEST(SmallPrintFlags, TheBodySizeAsNumberOrText) {
  const XmlDocument doc = parse_fragment("<w:document><w:body>" + kTable + sized("统计局", 22) +
                                         sized("另一行", 23) + "</w:body></w:document>");
  struct Case {
    Json body;
    std::vector<std::string> expected;
  };
  // Leading digits are enough, so 24磅 acts as 24. A fraction counts too: 23 is not flagged against
  // 24 but is against 24.5. Null, zero and text without a leading number give no size to compare
  // with, so nothing is flagged.
  const Case cases[] = {
      {24, {"统计局"}},
      {"24", {"统计局"}},
      {"24磅", {"统计局"}},
      {24.5, {"统计局", "另一行"}},
      {nullptr, {}},
      {0, {}},
      {"0", {}},
      {"", {}},
      {"小四", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.dump());
    EXPECT_EQ(texts_found(doc, c.body), c.expected);
  }
}

}  // namespace
}  // namespace dvn::thesis
