// The structural comparison that the XML tests rely on: what it takes as
// equal, and where it says two trees part.
#include "support/xml_compare.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::testing {
namespace {

namespace dx = docxutils;

TEST(XmlEqual, EqualByStructure) {
  struct Case {
    const char* name;
    std::string expected;
    std::string actual;  // a whole part
  };
  // Must be the URI that parse_fragment binds to "w": elements match by namespace, so a different
  // string here would fail each case.
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  const std::vector<Case> cases = {
      {"attributes in another order", "<w:p><w:ind w:left=\"1\" w:right=\"2\"/></w:p>",
       "<w:p xmlns:w=\"" + w + "\"><w:ind w:right=\"2\" w:left=\"1\"/></w:p>"},
      {"another prefix and a default namespace", "<w:p><w:r/></w:p>",
       "<p xmlns=\"" + w + "\"><r/></p>"},
      {"pretty-printed", "<w:p><w:r><w:t>a</w:t></w:r></w:p>",
       "<w:p xmlns:w=\"" + w + "\">\n  <w:r>\n    <w:t>a</w:t>\n  </w:r>\n</w:p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These sources carry their own declarations, which parse_fragment does not allow, so they are
    // parsed as whole parts.
    const dx::XmlDocument actual = dx::parse_xml(c.actual);
    EXPECT_XML_EQ(c.expected, actual.root());
  }
}

TEST(XmlEqual, NamesThePathToTheFirstDifference) {
  struct Case {
    const char* name;
    std::string expected;
    std::string actual;  // fragments
    std::string message_part;
  };
  // Paths carry an index where siblings share a name: the second of two w:r gives "/w:p/w:r[2]", a
  // lone one plain "/w:p/w:r". When the names differ, the path takes the expected side's: with
  // w:pPr expected and w:r found first, it ends in w:pPr.
  const std::vector<Case> cases = {
      {"attribute value", "<w:p><w:r/><w:r><w:t w:x=\"1\"/></w:r></w:p>",
       "<w:p><w:r/><w:r><w:t w:x=\"2\"/></w:r></w:p>", "at /w:p/w:r[2]/w:t: attribute"},
      {"missing attribute", "<w:p w:x=\"1\"/>", "<w:p/>", "missing"},
      {"unexpected attribute", "<w:p/>", "<w:p w14:x=\"1\"/>", "unexpected attribute"},
      {"namespace", "<w:p><w:r/></w:p>", "<w:p><w14:r/></w:p>", "at /w:p/w:r: element"},
      {"child order", "<w:p><w:pPr/><w:r/></w:p>", "<w:p><w:r/><w:pPr/></w:p>", "/w:p/w:pPr"},
      {"text", "<w:t>a</w:t>", "<w:t>b</w:t>", "text differs"},
      {"missing child", "<w:p><w:r/><w:r/></w:p>", "<w:p><w:r/></w:p>", "first missing"},
      {"text against element", "<w:p>x</w:p>", "<w:p><w:r/></w:p>", "text expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const dx::XmlDocument actual = parse_fragment(c.actual);
    const ::testing::AssertionResult r = xml_equal(c.expected, actual.root());
    // A success has no message to search, so the test ends here, skipping the remaining cases.
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find(c.message_part), std::string::npos) << r.message();
  }
}

TEST(XmlEqual, WhiteSpaceTextCountsWhenAsked) {
  const dx::XmlDocument pretty = parse_fragment("<w:p>\n  <w:r/>\n</w:p>");
  const dx::XmlDocument tight = parse_fragment("<w:p><w:r/></w:p>");
  // The pretty root has three children, w:r between two blank texts; by default only w:r is
  // compared.
  EXPECT_TRUE(xml_equal(tight.root(), pretty.root()));
  EXPECT_FALSE(xml_equal(tight.root(), pretty.root(), {.white_space_text = true}));
  // Significant white space is text like any other.
  const dx::XmlDocument spaced = parse_fragment("<w:t> </w:t>");
  // Nodes do not own their tree; the temporary document lives until xml_equal has returned, which
  // is long enough.
  EXPECT_TRUE(xml_equal(parse_fragment("<w:t/>").root(), spaced.root()));
  EXPECT_FALSE(xml_equal("<w:t/>", spaced.root(), {.white_space_text = true}));
}

TEST(ParseFragment, AnotherPrefixInTheSourceReadsTheSame) {
  const std::string fragment =
      "<w:p><w:pPr>\n<w:pStyle w:val=\"a\"/></w:pPr><w:r><w14:x w:val=\"1\"/></w:r></w:p>";
  // The match is on "w:" and not on a leading "w": w14:x keeps its name while its attribute w:val
  // becomes q:val.
  const std::string source = rename_w_prefix(fragment, "q");
  EXPECT_EQ(source,
            "<q:p><q:pPr>\n<q:pStyle q:val=\"a\"/></q:pPr><q:r><w14:x q:val=\"1\"/></q:r></q:p>");
  EXPECT_NE(rename_w_prefix("<w:p xmlns:w=\"u\"/>", "q").find("xmlns:q=\"u\""), std::string::npos);
  // Takes the fragment still written with "w", since this overload does the renaming itself.
  const dx::XmlDocument doc = parse_fragment(fragment, "q");
  EXPECT_XML_EQ(fragment, doc.root());
  // The comparison above goes by namespace and would also pass for a root named "q:p", so the
  // prefix needs its own check.
  EXPECT_EQ(std::string(doc.root().name()), "w:p");  // the canonical prefix again
}

}  // namespace
}  // namespace dvn::testing
