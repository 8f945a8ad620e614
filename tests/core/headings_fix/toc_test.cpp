/*
 * Checks how contents lines are told apart from headings, first by style and then by whole
 * paragraph. A style map built from one shared fixture feeds is_toc_style directly, and
 * is_toc_paragraph along with a parsed paragraph. A paragraph counts as contents through its
 * style, a field instruction or text that ends like a converted contents line, whereas
 * para_has_toc_field looks at the instruction alone. Each test repeats its checks for both
 * namespace prefixes, so the lookups cannot depend on a literal w: prefix.
 */
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::StyleMap;
using docxutils::XmlDocument;
using dvn::testing::parse_fragment;
using thesis::StyleIds;

constexpr const char* kPrefixes[] = {"w", "ns3"};

// The styles of the fixtures: an id and its name (the id stands as the
// name of the style without w:name).
constexpr const char* kStyles =
    "<w:styles>"
    "<w:style w:styleId=\"TOC2\"><w:name w:val=\"toc 2\"/></w:style>"
    "<w:style w:styleId=\"TOCHeading\"><w:name w:val=\"TOC Heading\"/></w:style>"
    "<w:style w:styleId=\"TOC1\"/>"
    "<w:style w:styleId=\"mulu\"><w:name w:val=\"目录 1\"/></w:style>"
    "<w:style w:styleId=\"toc-en\"><w:name w:val=\"My Table of Contents\"/></w:style>"
    "<w:style w:styleId=\"toc1x\"><w:name w:val=\"toc1\"/></w:style>"
    "<w:style w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:styleId=\"noname\"><w:name/></w:style>"
    "</w:styles>";

// The map outlives doc, which is destroyed on return, so callers rely on it holding nothing that
// points into the document.
StyleMap styles(std::string_view prefix) {
  const XmlDocument doc = parse_fragment(kStyles, prefix);
  return docxutils::style_map_from(doc.root());
}

TEST(IsTocStyle, NamesOfContentsStyles) {
  struct Case {
    const char* sid;
    // Ids the caller treats as headings; a listed id is no contents style, whatever its name says.
    StyleIds heading_sids;
    bool expected;
  };
  // The name decides, not the id: mulu matches through 目录 1, while toc1x fails because its name
  // toc1 has no break between word and digit. An empty id, or one absent from the map, gives
  // false.
  const Case cases[] = {
      {"TOC2", {}, true},
      {"TOC2", {"TOC2"}, false},  // the template's heading style named like one
      {"TOC2", {"Heading1"}, true},
      {"TOCHeading", {}, true},
      {"TOC1", {}, false},  // named by its id: no word boundary after "toc"
      {"toc1x", {}, false},
      {"mulu", {}, true},
      {"toc-en", {}, true},
      {"Heading1", {}, false},
      {"noname", {}, false},
      {"Missing", {}, false},
      {"", {}, false},
  };
  for (const char* prefix : kPrefixes) {
    const StyleMap map = styles(prefix);
    for (const Case& c : cases) {
      // The std::string is needed because two char pointers cannot be joined with +.
      SCOPED_TRACE(std::string(c.sid) + " / " + prefix);
      EXPECT_EQ(thesis::is_toc_style(c.sid, map, c.heading_sids), c.expected);
    }
  }
}

TEST(TocParagraph, ResidueStyleOrField) {
  struct Case {
    const char* name;
    const char* xml;
    // Expected from para_has_toc_field, which ignores the style and the visible text.
    bool field;
    bool paragraph;
  };
  // The last two rows differ in the ending: 1.1 研究背景 followed by 3 reads as a line with its page
  // number, while the title alone stays a heading. The field code also matches in lower case.
  const Case cases[] = {
      {"contents style toc 2",
       "<w:p><w:pPr><w:pStyle w:val=\"TOC2\"/></w:pPr><w:r><w:t>绪论</w:t></w:r></w:p>", false,
       true},
      {"TOC Heading", "<w:p><w:pPr><w:pStyle w:val=\"TOCHeading\"/></w:pPr></w:p>", false, true},
      {"目录 1", "<w:p><w:pPr><w:pStyle w:val=\"mulu\"/></w:pPr></w:p>", false, true},
      {"Table of Contents", "<w:p><w:pPr><w:pStyle w:val=\"toc-en\"/></w:pPr></w:p>", false, true},
      {"the field code of a table of contents",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
       "<w:r><w:instrText xml:space=\"preserve\"> toc \\o \"1-3\" \\h </w:instrText></w:r>"
       "<w:r><w:t>第一章 绪论</w:t></w:r></w:p>",
       true, true},
      {"an entry's page reference, inside its hyperlink",
       "<w:p><w:hyperlink w:anchor=\"_Toc12\"><w:r><w:t>1.1 研究背景</w:t></w:r>"
       "<w:r><w:instrText> PAGEREF _Toc12 \\h </w:instrText></w:r></w:hyperlink></w:p>",
       true, true},
      {"an empty field instruction",
       "<w:p><w:r><w:instrText/></w:r><w:r><w:t>正文</w:t></w:r></w:p>", false, false},
      {"the same words typed as text", "<w:p><w:r><w:t>TOC PAGEREF _Toc12</w:t></w:r></w:p>", false,
       false},
      {"a simple field is not examined",
       "<w:p><w:fldSimple w:instr=\" TOC \\o \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>", false,
       false},
      {"residue of a converted contents line",
       "<w:p><w:r><w:t>1.1 研究背景 </w:t></w:r><w:r><w:t>3</w:t></w:r></w:p>", false, true},
      {"a real heading", "<w:p><w:r><w:t>1.1 研究背景</w:t></w:r></w:p>", false, false},
  };
  for (const char* prefix : kPrefixes) {
    const StyleMap map = styles(prefix);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument doc = parse_fragment(c.xml, prefix);
      EXPECT_EQ(para_has_toc_field(doc.root()), c.field);
      EXPECT_EQ(is_toc_paragraph(doc.root(), map), c.paragraph);
    }
  }
}

TEST(TocParagraph, TheProfilesHeadingStylesStayHeadings) {
  for (const char* prefix : kPrefixes) {
    SCOPED_TRACE(prefix);
    const StyleMap map = styles(prefix);
    const XmlDocument doc = parse_fragment(
        "<w:p><w:pPr><w:pStyle w:val=\"TOC2\"/></w:pPr><w:r><w:t>1.1 研究背景</w:t></w:r></w:p>",
        prefix);
    EXPECT_TRUE(is_toc_paragraph(doc.root(), map));
    // The text alone is a plain heading, so only the style made this a contents line; listing TOC2
    // as a heading style removes that ground.
    EXPECT_FALSE(is_toc_paragraph(doc.root(), map, {"TOC2"}));
  }
}

}  // namespace
}  // namespace dvn::headings_fix
