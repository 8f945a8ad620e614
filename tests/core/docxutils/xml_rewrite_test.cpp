// Rewriting owned children of a properties element with the children it
// adds copied from stamps: the same tree as building them.
#include "dvn/core/docxutils/xml_rewrite.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::parse_fragment;

constexpr QName kOwned[] = {WR + "rFonts", WR + "b", WR + "sz", WR + "szCs"};

// What a run writer writes: w:rFonts with `font` in its four slots, a bare
// w:b, w:sz and w:szCs of 24.
struct Written {
  explicit Written(std::string_view font)
      : fonts{{WR + "eastAsia", font},
              {WR + "ascii", font},
              {WR + "hAnsi", font},
              {WR + "cs", font}},
        children{{WR + "rFonts", fonts}, {WR + "b", {}}, {WR + "sz", size}, {WR + "szCs", size}} {}
  Written(const Written&) = delete;
  Written& operator=(const Written&) = delete;
  Attribute fonts[4];
  Attribute size[1] = {{WR + "val", "24"}};
  WrittenChild children[4];
};

// The bytes of the paragraph `xml`, the first child of each of its runs
// rewritten with `font` and then with another font, with or without
// stamps, and the number of nodes left at the top of its tree.
struct Result {
  std::string bytes;
  std::size_t top_level = 0;
};

Result rewrite_twice(std::string_view xml, std::string_view w_prefix, std::string_view font,
                     bool stamped) {
  XmlDocument doc = parse_fragment(xml, w_prefix);
  std::vector<pugi::xml_node> props;
  for (pugi::xml_node r = doc.root().first_child(); r; r = r.next_sibling()) {
    if (r.first_child()) props.push_back(r.first_child());
  }
  for (const std::string_view f : {font, std::string_view("SimSun")}) {
    const Written written(f);
    const WrittenStamps stamps(doc.root(), written.children);
    for (const pugi::xml_node p : props) {
      if (stamped) {
        rewrite_children(p, kOwned, written.children, stamps);
      } else {
        rewrite_children(p, kOwned, written.children);
      }
    }
  }
  Result out{serialize(doc.root()), 0};
  for (pugi::xml_node c = doc.pugi().first_child(); c; c = c.next_sibling()) ++out.top_level;
  return out;
}

TEST(WrittenStamps, StampedRewriteGivesTheTreeOfTheBuiltOne) {
  struct Case {
    const char* what;
    std::string_view runs;  // children of a w:p, each w:r with its w:rPr first
    std::string_view font = "Times New Roman";
    std::string_view w_prefix = "w";
  };
  const Case cases[] = {
      {"nothing there", "<w:r><w:rPr/></w:r><w:r><w:rPr/></w:r>"},
      {"kept children lacking attributes, one with a value to change",
       "<w:r><w:rPr><w:rStyle w:val=\"a\"/><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/>"
       "<w:vertAlign w:val=\"superscript\"/></w:rPr></w:r>"},
      {"a kept child with other attributes, children and a duplicate",
       "<w:r><w:rPr><w:rFonts w:hint=\"eastAsia\" w:ascii=\"x\"><w:x/></w:rFonts>"
       "<w:rFonts w:cs=\"y\"/><w:b w:val=\"0\"/><w:szCs w:val=\"24\"/></w:rPr></w:r>"},
      {"a kept child declaring a namespace",
       "<w:r><w:rPr><w:rFonts xmlns:q=\"urn:q\" w:eastAsia=\"x\"/></w:rPr></w:r>"},
      {"children out of order",
       "<w:r><w:rPr><w:sz w:val=\"3\"/><w:rFonts w:ascii=\"x\"/></w:rPr></w:r>"},
      {"a child the order does not know",
       "<w:r><w:rPr><w:unknown/><w:rFonts w:ascii=\"x\"/></w:rPr></w:r>"},
      {"a value that markup would escape", "<w:r><w:rPr><w:rFonts/></w:rPr></w:r>", "A&B \"C\""},
      {"W under another prefix", "<x:r><x:rPr><x:rFonts x:ascii=\"y\"/></x:rPr></x:r>",
       "Times New Roman", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = c.w_prefix == "w" ? "<w:p>" + std::string(c.runs) + "</w:p>"
                                            : "<x:p>" + std::string(c.runs) + "</x:p>";
    const Result built = rewrite_twice(p, c.w_prefix, c.font, false);
    const Result stamped = rewrite_twice(p, c.w_prefix, c.font, true);
    EXPECT_EQ(stamped.bytes, built.bytes);
    EXPECT_EQ(stamped.top_level, built.top_level);  // the stamps are gone
  }
}

TEST(WrittenStamps, AListOfAnotherSizeOrAnotherTreeIsBuilt) {
  XmlDocument doc = parse_fragment("<w:p><w:r><w:rPr/></w:r></w:p>");
  XmlDocument other = parse_fragment("<w:p><w:r><w:rPr/></w:r></w:p>");
  const Written written(" Arial ");
  const WrittenStamps stamps(doc.root(), written.children);
  const std::span<const WrittenChild> fonts_only(written.children, 1);
  rewrite_children(doc.root().first_child().first_child(), kOwned, fonts_only, stamps);
  rewrite_children(other.root().first_child().first_child(), kOwned, written.children, stamps);
  EXPECT_XML_EQ(
      "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\" Arial \" w:ascii=\" Arial \" "
      "w:hAnsi=\" Arial \" w:cs=\" Arial \"/></w:rPr></w:r></w:p>",
      doc.root());
  EXPECT_XML_EQ(
      "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\" Arial \" w:ascii=\" Arial \" "
      "w:hAnsi=\" Arial \" w:cs=\" Arial \"/><w:b/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
      "</w:rPr></w:r></w:p>",
      other.root());
}

TEST(WrittenStamps, NeedsATreeWithADocumentElement) {
  const Written written("x");
  EXPECT_THROW(WrittenStamps(pugi::xml_node(), written.children), XmlError);
}

}  // namespace
}  // namespace dvn::docxutils
