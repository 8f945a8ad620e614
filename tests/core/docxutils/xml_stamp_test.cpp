// Pieces of markup parsed once into a tree and copied into it.
#include "dvn/core/docxutils/xml_stamp.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::parse_fragment;

std::size_t top_level_nodes(const XmlDocument& doc) {
  std::size_t n = 0;
  for (pugi::xml_node c = doc.pugi().first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

TEST(MarkupStamps, CopiesStandWhereAskedAndThePiecesLeaveWithTheStamps) {
  XmlDocument doc = parse_fragment("<w:p><w:pPr/><w:r/></w:p>");
  {
    const MarkupStamps stamps(doc.root(), "<w:a w:id=\"1\"/><w:b xml:space=\"preserve\">t</w:b>");
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_TRUE(stamps.in_tree(doc.root().first_child()));
    XmlDocument other = parse_fragment("<w:p/>");
    EXPECT_FALSE(stamps.in_tree(other.root()));

    const pugi::xml_node props = child(doc.root(), WR + "pPr");
    stamps.insert_after(props, 0);
    stamps.insert_before(props, 1);
    stamps.append(doc.root(), 0);
    EXPECT_THROW(stamps.append(pugi::xml_node(), 0), XmlError);
    EXPECT_THROW(stamps.insert_before(doc.root(), 0), XmlError);  // no parent element
  }
  EXPECT_EQ(top_level_nodes(doc), 1u);
  EXPECT_XML_EQ(
      "<w:p><w:b xml:space=\"preserve\">t</w:b><w:pPr/><w:a w:id=\"1\"/><w:r/><w:a w:id=\"1\"/>"
      "</w:p>",
      doc.root());
}

TEST(MarkupStamps, EditingACopyLeavesThePieceAndTheOtherCopies) {
  // The copies share the piece's strings: an edit must not write into them.
  XmlDocument doc = parse_fragment("<w:body/>");
  const MarkupStamps stamps(doc.root(), "<w:long w:value=\"abcdefgh\">text of the piece</w:long>");
  const pugi::xml_node first = stamps.append(doc.root(), 0);
  const pugi::xml_node second = stamps.append(doc.root(), 0);
  rename(first, WR + "s");
  set_attr(first, WR + "value", "x");
  set_text(first, "y");
  const pugi::xml_node third = stamps.append(doc.root(), 0);
  for (const pugi::xml_node copy : {second, third}) {
    EXPECT_XML_EQ("<w:long w:value=\"abcdefgh\">text of the piece</w:long>", copy);
  }
  EXPECT_XML_EQ("<w:s w:value=\"x\">y</w:s>", first);
}

TEST(MarkupStamps, ACopyTakesItsOwnFirstValue) {
  XmlDocument doc = parse_fragment("<w:p><w:r/></w:p>");
  const MarkupStamps stamps(doc.root(), "<w:a w:id=\"\" w:v=\"fixed\"/><w:b/>");
  const pugi::xml_node run = child(doc.root(), WR + "r");
  stamps.insert_before(run, 0, "1");
  stamps.insert_after(run, 0, "2");
  stamps.append(doc.root(), 0, "");
  stamps.append(doc.root(), 0);
  EXPECT_THROW(stamps.append(doc.root(), 1, "3"), XmlError);
  EXPECT_XML_EQ(
      "<w:p><w:a w:id=\"1\" w:v=\"fixed\"/><w:r/><w:a w:id=\"2\" w:v=\"fixed\"/>"
      "<w:a w:id=\"\" w:v=\"fixed\"/><w:a w:id=\"\" w:v=\"fixed\"/></w:p>",
      doc.root());
}

TEST(MarkupStamps, ValuesHoldWhatTheirReferencesSay) {
  XmlDocument doc = parse_fragment("<w:body/>");
  const MarkupStamps stamps(doc.root(),
                            "<w:a w:v=\"&amp;&lt;&gt;&quot;&#9;&#10;&#13; x\">a&amp;b\r\nc</w:a>");
  const pugi::xml_node copy = stamps.append(doc.root(), 0);
  EXPECT_EQ(attr(copy, WR + "v"), "&<>\"\t\n\r x");
  EXPECT_EQ(text_of(copy), "a&b\r\nc");
}

TEST(MarkupStamps, RefusesATreeWithoutWAndAFragmentThatDoesNotParse) {
  XmlDocument plain = parse_xml("<x:root xmlns:x=\"urn:x\"/>");
  EXPECT_THROW(MarkupStamps(plain.root(), "<w:a/>"), XmlError);
  EXPECT_THROW(MarkupStamps(pugi::xml_node(), "<w:a/>"), XmlError);

  XmlDocument doc = parse_fragment("<w:body/>");
  EXPECT_THROW(MarkupStamps(doc.root(), "<w:a>"), XmlError);
  EXPECT_EQ(top_level_nodes(doc), 1u);
}

}  // namespace
}  // namespace dvn::docxutils
