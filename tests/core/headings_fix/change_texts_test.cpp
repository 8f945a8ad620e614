/*
 * Checks how text is stripped and shortened: excerpt works on a plain string, para_excerpt on the
 * joined text of a paragraph. Stripping comes before cutting, and the limit counts code points,
 * not bytes.
 */
#include "dvn/core/headings_fix/change_texts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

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
  // The extension B character and the emoji take four bytes each but count as one, so 结果 and 58
  // emoji fill a limit of 60. " a  b " is stripped to "a  b" and cut at 3 to "a  ": the result is
  // not stripped a second time.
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
  // The text in the hyperlink has to be joined to that of the plain run.
  EXPECT_EQ(para_excerpt(doc.root(), 60), "第一章 绪论");
  EXPECT_EQ(para_excerpt(doc.root(), 4), "第一章 ");
}

}  // namespace
}  // namespace dvn::headings_fix
