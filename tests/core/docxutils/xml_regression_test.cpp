// Inputs found by fuzzing the XML layer (parse, serialise, parse again).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// An element in the tree's default namespace, written alone, still names
// its namespace.
TEST(XmlRegression, ElementAloneKeepsTheDefaultNamespace) {
  const XmlDocument doc = parse_xml(R"(<r xmlns="urn:u"><s a="1"><t/></s></r>)");
  const pugi::xml_node s = doc.root().first_child();
  const std::string alone = serialize(s);
  EXPECT_EQ(alone, R"(<s xmlns="urn:u" a="1"><t/></s>)");
  const XmlDocument again = parse_xml(alone);
  EXPECT_EQ(namespace_uri(again.root()), "urn:u");
  EXPECT_EQ(namespace_uri(again.root().first_child()), "urn:u");
}

// A carriage return in text (written as a reference in the source) must
// survive a round trip; a literal one would come back as a line feed.
TEST(XmlRegression, CarriageReturnInTextSurvives) {
  const XmlDocument doc = parse_xml("<r>a&#13;&#10;b&#13;</r>");
  ASSERT_EQ(text_of(doc.root()), "a\r\nb\r");
  const std::string text = serialize(doc.root());
  EXPECT_EQ(text, "<r>a&#xD;\nb&#xD;</r>");
  EXPECT_EQ(text_of(parse_xml(text).root()), "a\r\nb\r");
}

// Names that are XML names but not qualified names: written without their
// prefix (as a default namespace writes them) they would not parse, so the
// parse refuses them.
TEST(XmlRegression, RefusesLocalPartsAndPrefixesThatCannotStartAName) {
  const std::string w = "xmlns:w=\"" + std::string(W) + "\"";
  const std::vector<std::string> refused = {
      "<w:document " + w + "><w:3tyle/></w:document>",
      "<w:document " + w + "><w:-x/></w:document>",
      "<w:document " + w + "><w:p w:.v=\"1\"/></w:document>",
      R"(<r xmlns:7p="urn:a"><7p:x/></r>)",
      R"(<r xmlns:7p="urn:a" xmlns:q="urn:a"><q:x q:v="1"/></r>)",
  };
  for (const std::string& text : refused) {
    EXPECT_THROW(parse_xml(text), XmlError) << text;
  }
  // Digits, '-' and '.' are fine after the first character.
  const XmlDocument ok =
      parse_xml("<w:document " + w + " xmlns:p7=\"urn:a\"><w:s3-x.y p7:v=\"1\"/></w:document>");
  EXPECT_EQ(local_name(ok.root().first_child()), "s3-x.y");
}

// With WordprocessingML as the default namespace the written text parses
// to the same names.
TEST(XmlRegression, DefaultNamespaceOutputParses) {
  const XmlDocument doc = parse_xml("<w:document xmlns:w=\"" + std::string(W) +
                                    "\"><w:body><w:p/></w:body></w:document>");
  const XmlDocument again = parse_xml(serialize(doc.root(), W));
  EXPECT_TRUE(is(again.root(), WR + "document"));
  EXPECT_TRUE(is(first_descendant(again.root(), WR + "p"), WR + "p"));
}

}  // namespace
}  // namespace dvn::docxutils
