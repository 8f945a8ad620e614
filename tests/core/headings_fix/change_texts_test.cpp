#include "dvn/core/headings_fix/change_texts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using base::Json;
using docxutils::XmlDocument;
using dvn::testing::parse_fragment;
using profile::LevelSpec;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Excerpt, CutsTheStrippedTextByCodePoints) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t n;
    std::string expected;
  };
  const std::string ext_b = "\xF0\xA0\x80\x80";  // U+20000, CJK Extension B
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  const Case cases[] = {
      {"shorter: whole", "  第一章 绪论  ", 60, "第一章 绪论"},
      {"ideographic spaces stripped", "\xE3\x80\x80摘要\xE3\x80\x80", 40, "摘要"},
      {"cut at N", repeat("研", 45), 40, repeat("研", 40)},
      {"exactly N", repeat("研", 50), 50, repeat("研", 50)},
      {"extension B counts one", repeat(ext_b, 41), 40, repeat(ext_b, 40)},
      {"emoji counts one", "结果" + repeat(emoji, 70), 60, "结果" + repeat(emoji, 58)},
      {"inner blanks kept", " a  b ", 3, "a  "},
      {"empty", "   ", 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(excerpt(c.text, c.n), c.expected);
  }
}

TEST(Excerpt, OfAParagraphReadsAllItsText) {
  const XmlDocument doc = parse_fragment(
      "<w:p><w:r><w:t xml:space=\"preserve\">  第一章</w:t></w:r>"
      "<w:hyperlink><w:r><w:t xml:space=\"preserve\"> 绪论 </w:t></w:r></w:hyperlink></w:p>");
  EXPECT_EQ(para_excerpt(doc.root(), 60), "第一章 绪论");
  EXPECT_EQ(para_excerpt(doc.root(), 4), "第一章 ");
}

TEST(FmtSummary, ShowsFontSizeFirstLineIndentAndExactLineSpacing) {
  struct Case {
    const char* spec;
    const char* expected;
  };
  const Case cases[] = {
      {"{}", "（同模板）"},
      {R"({"zh_font": "宋体", "size": "小四", "indent_type": "first", "indent_chars": 2,
           "line_rule": "auto", "line_val": 360})",
       "字体宋体 / 字号小四 / 首行缩进2字符"},
      {R"({"indent_type": "first"})", "首行缩进0字符"},
      {R"({"indent_type": "first", "indent_chars": "2"})", "首行缩进2字符"},
      {R"({"indent_type": "first", "indent_chars": 1.5})", "首行缩进1.5字符"},
      {R"({"indent_type": "first", "indent_chars": "两个"})", "首行缩进0字符"},
      {R"({"indent_type": "hanging", "hanging_cm": 0.74})", "（同模板）"},
      {R"({"line_rule": "exact", "line_val": 20})", "固定值20磅"},
      {R"({"line_rule": "exact", "line_val": 20.5})", "固定值20.5磅"},
      {R"({"line_rule": "exact", "line_val": "20磅"})", "固定值20磅"},
      {R"({"line_rule": "exact", "line_val": 0})", "（同模板）"},
      {R"({"line_rule": "exact"})", "（同模板）"},
      {R"({"line_rule": "atLeast", "line_val": 20})", "（同模板）"},
      // Unset values: null, false, 0 and "" show nothing; the text "0" is set.
      {R"({"zh_font": "", "size": null, "bold": true, "align": "center"})", "（同模板）"},
      {R"({"size": "0"})", "字号0"},
      {R"({"size": 0})", "（同模板）"},
      // A value that is no text shows in its text form.
      {R"({"zh_font": 12, "size": 10.0})", "字体12 / 字号10.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(fmt_summary(LevelSpec(base::parse_json(c.spec))), c.expected);
  }
}

TEST(CurrentFmt, ShowsTheExplicitFontSizeAndCharacterIndent) {
  struct Case {
    const char* name;
    const char* xml;
    const char* expected;
  };
  const Case cases[] = {
      {"no properties", "<w:p><w:r><w:t>正文</w:t></w:r></w:p>", "无缩进"},
      {"font and size from different runs",
       "<w:p><w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr><w:t>a</w:t></w:r>"
       "<w:r><w:t>b</w:t></w:r>"
       "<w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"32\"/></w:rPr><w:t>c</w:t></w:r>"
       "</w:p>",
       "字体黑体 / 字号12pt / 无缩进"},
      {"odd half-points drop the fraction",
       "<w:p><w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr></w:r></w:p>", "字号10pt / 无缩进"},
      {"size 0 is not shown", "<w:p><w:r><w:rPr><w:sz w:val=\"0\"/></w:rPr></w:r></w:p>", "无缩进"},
      {"a measure is passed over for a later size",
       "<w:p><w:r><w:rPr><w:sz w:val=\"10.5pt\"/></w:rPr></w:r>"
       "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:r></w:p>",
       "字号9pt / 无缩进"},
      {"empty east-Asian font passed over",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"\" w:ascii=\"Arial\"/></w:rPr></w:r>"
       "<w:hyperlink><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr></w:r></w:hyperlink>"
       "</w:p>",
       "字体宋体 / 无缩进"},
      {"the paragraph mark's properties are no run",
       "<w:p><w:pPr><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>",
       "无缩进"},
      {"firstLineChars 0 counts", "<w:p><w:pPr><w:ind w:firstLineChars=\"0\"/></w:pPr></w:p>",
       "有缩进"},
      {"firstLineChars 200", "<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr></w:p>",
       "有缩进"},
      {"twips, hanging and left indents do not count",
       "<w:p><w:pPr><w:ind w:firstLine=\"480\" w:left=\"420\" w:hangingChars=\"200\"/></w:pPr>"
       "</w:p>",
       "无缩进"},
      {"empty firstLineChars", "<w:p><w:pPr><w:ind w:firstLineChars=\"\"/></w:pPr></w:p>",
       "无缩进"},
  };
  for (const char* prefix : {"w", "ns3"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument doc = parse_fragment(c.xml, prefix);
      EXPECT_EQ(current_fmt(doc.root()), c.expected);
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
