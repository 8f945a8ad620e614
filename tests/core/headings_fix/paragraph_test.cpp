/*
 * Checks the three basic operations on a paragraph: reading its style id, collecting its text and
 * setting its style. Each table is run under both prefixes, with a fresh parse every time, so that
 * the functions are held to the namespace and not to the letters of the prefix. The two readers
 * work on const documents; set_style edits in place and is compared as a whole paragraph, so that
 * a stray change anywhere in it shows.
 */
#include "dvn/core/headings_fix/paragraph.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

// Every fixture is read once as written and once from a source that
// writes WordprocessingML under another prefix.
constexpr const char* kPrefixes[] = {"w", "ns3"};

// An empty w:val and a missing one are different answers: the first gives an empty string, the
// second nullopt, the same as a paragraph without a style. The place of w:pStyle among its
// siblings does not matter when reading.
TEST(CurStyleId, ReadsTheParagraphsOwnStyle) {
  struct Case {
    const char* xml;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr></w:p>", "Heading1"},
      {"<w:p><w:pPr><w:jc w:val=\"center\"/><w:pStyle w:val=\"\"/></w:pPr></w:p>", ""},
      {"<w:p><w:r><w:t>无属性</w:t></w:r></w:p>", std::nullopt},
      {"<w:p><w:pPr><w:pStyle/></w:pPr></w:p>", std::nullopt},
      // Only direct children count: a style inside a revision record is an
      // earlier one.
      {"<w:p><w:pPr><w:pPrChange><w:pPr><w:pStyle w:val=\"Old\"/></w:pPr></w:pPrChange>"
       "</w:pPr></w:p>",
       std::nullopt},
  };
  for (const Case& c : cases) {
    for (const char* prefix : kPrefixes) {
      SCOPED_TRACE(std::string(c.xml) + " / " + prefix);
      const XmlDocument doc = parse_fragment(c.xml, prefix);
      EXPECT_EQ(cur_style_id(doc.root()), c.expected);
    }
  }
  // A default-constructed node is pugixml's empty handle; it has to read as a paragraph without a
  // style.
  EXPECT_EQ(cur_style_id(pugi::xml_node()), std::nullopt);
}

// Text is joined in document order with nothing put between the pieces, and tabs and breaks leave
// no trace, so a run of tab, break and "a" reads as "a". The search goes to any depth: the
// paragraph inside the text box adds its text to the outer one.
TEST(ParagraphText, JoinsEveryTextBelowTheParagraph) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  const Case cases[] = {
      {"<w:p><w:r><w:t>第一章</w:t></w:r><w:r><w:t xml:space=\"preserve\"> 绪论</w:t></w:r></w:p>",
       "第一章 绪论"},
      {"<w:p><w:pPr/></w:p>", ""},
      {"<w:p><w:r><w:t/></w:r><w:r><w:tab/><w:br/><w:t>a</w:t></w:r></w:p>", "a"},
      // Hyperlinks, insertions and text boxes count; deleted text and field
      // instructions do not.
      {"<w:p><w:hyperlink><w:r><w:t>链</w:t></w:r></w:hyperlink>"
       "<w:ins><w:r><w:t>增</w:t></w:r></w:ins>"
       "<w:del><w:r><w:delText>删</w:delText></w:r></w:del>"
       "<w:r><w:instrText> PAGEREF _Toc1 </w:instrText></w:r>"
       "<w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>框</w:t></w:r></w:p>"
       "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>",
       "链增框"},
  };
  for (const Case& c : cases) {
    for (const char* prefix : kPrefixes) {
      SCOPED_TRACE(std::string(c.xml) + " / " + prefix);
      const XmlDocument doc = parse_fragment(c.xml, prefix);
      EXPECT_EQ(paragraph_text(doc.root()), c.expected);
    }
  }
}

// A new w:pStyle goes first in w:pPr, and a new w:pPr goes first in the paragraph, even before a
// bookmark. A style already there is changed in its w:val alone: it is not moved ahead of
// w:keepNext, and its other attributes stay.
TEST(SetStyle, PutsTheStyleAtItsPlaceAndChangesNothingElse) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"no properties", "<w:p><w:r><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>"},
      {"before the properties already there",
       "<w:p><w:pPr><w:spacing w:line=\"400\"/><w:jc w:val=\"center\"/></w:pPr></w:p>",
       "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/><w:spacing w:line=\"400\"/>"
       "<w:jc w:val=\"center\"/></w:pPr></w:p>"},
      {"an existing style keeps its place and its other attributes",
       "<w:p><w:pPr><w:keepNext/><w:pStyle w:val=\"Normal\" w14:x=\"1\"/></w:pPr></w:p>",
       "<w:p><w:pPr><w:keepNext/><w:pStyle w:val=\"Heading2\" w14:x=\"1\"/></w:pPr></w:p>"},
      {"a paragraph that starts with a bookmark",
       "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"_Toc1\"/><w:r><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:bookmarkStart w:id=\"0\" "
       "w:name=\"_Toc1\"/><w:r><w:t>x</w:t></w:r></w:p>"},
  };
  for (const Case& c : cases) {
    for (const char* prefix : kPrefixes) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      XmlDocument doc = parse_fragment(c.before, prefix);
      set_style(doc.root(), "Heading2");
      EXPECT_XML_EQ(c.after, doc.root());
      // The canonical form writes the namespace as w whatever the source
      // called it.
      EXPECT_NE(docxutils::serialize(doc.root()).find("<w:pStyle w:val=\"Heading2\""),
                std::string::npos);
      // Setting the same style again must find the element written before, under either prefix,
      // and not add a second one.
      set_style(doc.root(), "Heading2");
      EXPECT_XML_EQ(c.after, doc.root());
    }
  }
  XmlDocument run = parse_fragment("<w:r/>");
  // Only a w:p can take a style; any other element is refused with an exception, not silently
  // given a w:pPr.
  EXPECT_THROW(set_style(run.root(), "x"), docxutils::XmlError);
}

}  // namespace
}  // namespace dvn::headings_fix
