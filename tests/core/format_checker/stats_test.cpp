#include "dvn/core/format_checker/stats.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/thesis/format_plan.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// A paragraph of one run; `ppr` and `rpr` are the inner XML of w:pPr and
// w:rPr (none when empty).
std::string para(const std::string& text, const std::string& ppr = "",
                 const std::string& rpr = "") {
  std::string out = "<w:p>";
  if (!ppr.empty()) out += "<w:pPr>" + ppr + "</w:pPr>";
  out += "<w:r>";
  if (!rpr.empty()) out += "<w:rPr>" + rpr + "</w:rPr>";
  return out + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

std::string styled(const std::string& style, const std::string& text) {
  return para(text, "<w:pStyle w:val=\"" + style + "\"/>");
}

struct Diagnosed {
  DiagnosisStats stats;
  ThesisReading reading;
};

// The paragraphs that the fix formats as body text.
std::size_t formatted_as_body(const ThesisReading& reading) {
  const thesis::FormatPlan& formats = reading.plan->formats();
  std::size_t n = 0;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const thesis::Formatting* f = formats.at(i);
    if (f != nullptr && f->treatment == thesis::Treatment::body) ++n;
  }
  return n;
}

Diagnosed diagnose(const TempDir& dir, const DocxBuilder& builder) {
  const auto path = builder.write(dir / "thesis.docx");
  Diagnosed d;
  d.reading = read_thesis(path);
  d.stats =
      collect_stats(d.reading.package->archive(), d.reading.package->document().root(), d.reading);
  return d;
}

TEST(Tally, InsertionOrderAndMostCommon) {
  Tally t;
  for (const char* k : {"b", "a", "c", "a", "d", "c", "b", "e"}) t.add(k);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t.items().front().first, "b");
  EXPECT_EQ(t.count("a"), 2);
  EXPECT_EQ(t.count("zz"), 0);
  const std::vector<Tally::Item> top = t.most_common(4);
  const std::vector<Tally::Item> expected = {{"b", 2}, {"a", 2}, {"c", 2}, {"d", 1}};
  EXPECT_EQ(top, expected);
  EXPECT_EQ(t.most_common(100).size(), 5u);
  EXPECT_EQ(base::dump_json(to_json(t), -1), R"({"b": 2, "a": 2, "c": 2, "d": 1, "e": 1})");
}

TEST(CollectStats, RunTallies) {
  TempDir dir;
  std::string body;
  for (int i = 0; i < 10; ++i) body += para("正文", "", "<w:sz w:val=\"24\"/>");
  body += para("x", "", "<w:rFonts w:eastAsia=\"\"/>");
  body += para("x", "", "<w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"\"/>");
  body += para("x", "", "<w:rFonts w:eastAsia=\"黑体\"/><w:szCs w:val=\"30\"/>");
  body += "<w:tbl><w:tr><w:tc>" + para("表", "", "<w:rFonts w:eastAsia=\"宋体\"/>") +
          "</w:tc></w:tr></w:tbl>";
  // Runs inside a hyperlink count; properties of the paragraph mark do not.
  body +=
      "<w:p><w:pPr><w:rPr><w:sz w:val=\"44\"/></w:rPr></w:pPr><w:hyperlink><w:r><w:rPr><w:rFonts "
      "w:eastAsia=\"黑体\"/><w:sz w:val=\"21\"/></w:rPr><w:t>链接</w:t></w:r></w:hyperlink></w:p>";
  const Diagnosed d = diagnose(dir, DocxBuilder().body(body));
  EXPECT_EQ(base::dump_json(to_json(d.stats.font_c), -1), R"({"黑体": 2, "宋体": 1})");
  EXPECT_EQ(base::dump_json(to_json(d.stats.sz_c), -1), R"({"24": 10, "21": 1})");
}

TEST(CollectStats, FirstLineIndentsAndBodyParagraphs) {
  TempDir dir;
  const std::string body = para("第1章 绪论") + para("a", "<w:ind w:firstLineChars=\"200\"/>") +
                           para("b", "<w:ind w:firstLine=\"420\"/>") +
                           para("c", "<w:ind w:firstLineChars=\"0\"/>") +
                           para("d", "<w:ind w:firstLineChars=\"\" w:firstLine=\"480\"/>") +
                           para("e", "<w:ind w:hanging=\"420\"/>") + para("f") + "<w:p/>";
  const Diagnosed d = diagnose(dir, DocxBuilder().body(body));
  EXPECT_EQ(base::dump_json(to_json(d.stats.firstline_c), -1),
            R"({"None": 4, "200": 1, "420": 1, "0": 1, "480": 1})");
  // The body paragraphs follow the chapter heading; an empty line is none.
  EXPECT_EQ(formatted_as_body(d.reading), 6U);
  EXPECT_EQ(d.stats.para_count, 8);
}

TEST(CollectStats, HeadingsByStyle) {
  TempDir dir;
  const std::string body = styled("Heading1", "第1章 绪论") + styled("1", "第2章 方法") +
                           para("第3章 结论") + styled("Heading2", "这是正文而已。") +
                           "<w:tbl><w:tr><w:tc>" + para("单元格") + "</w:tc></w:tr></w:tbl>";
  // Word's heading styles, known by their names; the style 「1」 is none.
  const Diagnosed d = diagnose(
      dir, DocxBuilder().body(body).styles(
               "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
               "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Heading2\">"
               "<w:name w:val=\"heading 2\"/></w:style>"));
  EXPECT_EQ(d.stats.heading_builtin, 1);
  EXPECT_EQ(d.stats.heading_custom, 2);
  // The Heading-styled sentence is no heading, and the fix leaves it as it
  // is for the user to see to: nothing is formatted as body text, neither
  // the headings nor the table cell.
  EXPECT_EQ(formatted_as_body(d.reading), 0U);
  EXPECT_EQ(d.reading.plan->formats().left_to_user(3), thesis::LeftToUser::prose_in_heading_style);
}

// The usual layout: a contents list that names the reference list, before
// the body.
TEST(CollectStats, ThesisWithAContentsListBeforeTheBody) {
  TempDir dir;
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading "
      "1\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"11\"><w:name w:val=\"toc 1\"/></w:style>";
  const std::string indent = "<w:ind w:firstLineChars=\"200\"/>";
  const std::string body =
      para("目 录") + styled("11", "第一章 绪论") +  // a contents style, no page number
      para("1.1 研究背景 1") +                       // contents residue
      para("参考文献……45") + para("致谢\u300050") + styled("Heading1", "第一章 绪论") +
      para("正文一。", indent) + para("正文二。", indent) + para("正文三。") +
      styled("Heading1", "参考文献") + para("[1] 张三. 论文[D]. 2020.");
  const Diagnosed d = diagnose(dir, DocxBuilder().styles(styles).body(body));

  EXPECT_EQ(d.reading.roles().reference_heading, 9u);
  // Only the body heading is tallied, not its contents entries.
  EXPECT_EQ(d.stats.heading_builtin, 1);
  EXPECT_EQ(d.stats.heading_custom, 0);
  // The three body paragraphs: the contents before the body and the
  // reference list after it are none.
  EXPECT_EQ(formatted_as_body(d.reading), 3U);
}

TEST(CollectStats, MarginsTablesAndMedia) {
  TempDir dir;
  const std::string body =
      "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:left "
      "w:val=\"nil\"/></w:tblBorders></w:tblPr><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></"
      "w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>" +
      para("x") +
      "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" "
      "w:right=\"1800\"/></w:sectPr>";
  const Diagnosed d = diagnose(dir, DocxBuilder()
                                        .body(body)
                                        .entry("word/media/image1.png", "png")
                                        .entry("word/media/", "")
                                        .entry("word/media/image2.emf", "emf")
                                        .entry("word/mediax/image3.png", "png"));
  ASSERT_EQ(d.stats.tables.size(), 2u);
  EXPECT_EQ(d.stats.tables[0].top, "single");
  EXPECT_FALSE(d.stats.tables[0].left);
  EXPECT_TRUE(d.stats.tables[1].empty());
  EXPECT_EQ(d.stats.margins.top, "1440");
  EXPECT_EQ(d.stats.margins.right, "1800");
  EXPECT_EQ(d.stats.media, 2);
}

TEST(CollectStats, EmptyDocument) {
  TempDir dir;
  const Diagnosed d = diagnose(dir, DocxBuilder());
  EXPECT_EQ(d.stats, DiagnosisStats{});
}

}  // namespace
}  // namespace dvn::format_checker
