#include "dvn/core/docxutils/xml.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace dvn::docxutils {
namespace {

const std::string kW = std::string(W);
const std::string kMc = std::string(MC_NS);

std::string round_trip(std::string_view text) {
  XmlDocument doc = parse_xml(text);
  return serialize(doc.root());
}

// parse -> serialise -> parse -> serialise must be a fixed point.
void expect_fixed_point(std::string_view text) {
  const std::string once = round_trip(text);
  const std::string twice = round_trip(once);
  EXPECT_EQ(once, twice) << "input: " << text;
}

TEST(XmlParse, CanonicalPrefixForW) {
  struct Case {
    const char* name;
    std::string xml;
  };
  const std::vector<Case> cases = {
      {"w", "<w:document xmlns:w=\"" + kW + "\"><w:body><w:p/></w:body></w:document>"},
      {"ns0",
       "<ns0:document xmlns:ns0=\"" + kW + "\"><ns0:body><ns0:p/></ns0:body></ns0:document>"},
      {"default", "<document xmlns=\"" + kW + "\"><body><p/></body></document>"},
      {"declared below the root",
       "<document xmlns=\"" + kW + "\"><x:body xmlns:x=\"" + kW + "\"><x:p/></x:body></document>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_xml(c.xml);
    pugi::xml_node root = doc.root();
    EXPECT_STREQ(root.name(), "w:document");
    EXPECT_TRUE(is(root, WR + "document"));
    EXPECT_EQ(namespace_uri(root), W);
    pugi::xml_node p = first_descendant(root, WR + "p");
    ASSERT_TRUE(p);
    EXPECT_STREQ(p.name(), "w:p");
    EXPECT_EQ(serialize(root),
              "<w:document xmlns:w=\"" + kW + "\"><w:body><w:p/></w:body></w:document>");
  }
}

TEST(XmlParse, NestedRedeclarationAndUndeclaration) {
  XmlDocument doc = parse_xml(
      "<a:r xmlns:a=\"urn:one\" xmlns=\"urn:def\">"
      "<a:x xmlns:a=\"urn:two\"><a:y/></a:x><a:z/><d/><n xmlns=\"\"><m/></n></a:r>");
  pugi::xml_node r = doc.root();
  EXPECT_TRUE(is(r, QName{"urn:one", "r"}));
  EXPECT_TRUE(is(child(r, QName{"urn:two", "x"}), QName{"urn:two", "x"}));
  EXPECT_TRUE(first_descendant(r, QName{"urn:two", "y"}));
  EXPECT_FALSE(first_descendant(r, QName{"urn:one", "y"}));
  EXPECT_TRUE(child(r, QName{"urn:one", "z"}));
  EXPECT_TRUE(child(r, QName{"urn:def", "d"}));
  // An element in no namespace forces the old default onto a prefix.
  pugi::xml_node n = child(r, QName{"", "n"});
  ASSERT_TRUE(n);
  EXPECT_STREQ(n.name(), "n");
  EXPECT_TRUE(child(n, QName{"", "m"}));
  EXPECT_EQ(namespace_uri(child(n, QName{"", "m"})), "");
  EXPECT_NE(std::string(child(r, QName{"urn:def", "d"}).name()), "d");
  expect_fixed_point(serialize(r));
}

TEST(XmlParse, IgnorablePrefixesStayDeclared) {
  const std::string xml = "<w:document xmlns:w=\"" + kW + "\" xmlns:mc=\"" + kMc +
                          "\" xmlns:w14=\"urn:w14\" xmlns:wp14=\"urn:wp14\" "
                          "mc:Ignorable=\"w14 wp14\"><w:body/></w:document>";
  const std::string out = round_trip(xml);
  EXPECT_NE(out.find("xmlns:w14=\"urn:w14\""), std::string::npos) << out;
  EXPECT_NE(out.find("xmlns:wp14=\"urn:wp14\""), std::string::npos) << out;
  EXPECT_NE(out.find("mc:Ignorable=\"w14 wp14\""), std::string::npos) << out;
  expect_fixed_point(xml);
}

TEST(XmlParse, WhiteSpaceTextSurvives) {
  const std::string xml = "<w:t xmlns:w=\"" + kW + "\" xml:space=\"preserve\"> </w:t>";
  XmlDocument doc = parse_xml(xml);
  EXPECT_EQ(text_of(doc.root()), " ");
  EXPECT_EQ(attr(doc.root(), XMLR + "space"), "preserve");
  EXPECT_EQ(serialize(doc.root()), xml);
}

TEST(XmlSerialize, AttributeEscaping) {
  XmlDocument doc;
  pugi::xml_node root = doc.create_root(WR + "r");
  set_attr(root, WR + "val", "a\"b\nc\td\re&<>");
  set_text(root, "x&<>\"y");
  const std::string out = serialize(root);
  EXPECT_EQ(out,
            "<w:r xmlns:w=\"" + kW +
                "\" w:val=\"a&quot;b&#10;c&#09;d&#13;e&amp;&lt;&gt;\">x&amp;&lt;&gt;\"y</w:r>");
  XmlDocument again = parse_xml(out);
  EXPECT_EQ(attr(again.root(), WR + "val"), "a\"b\nc\td\re&<>");
}

TEST(XmlParse, Refusals) {
  const std::string w = " xmlns:w=\"" + kW + "\"";
  struct Case {
    const char* name;
    std::string xml;
  };
  const std::vector<Case> cases = {
      {"invalid UTF-8", "<w:r" + w + ">\xC3\x28</w:r>"},
      {"NUL reference", "<w:r" + w + ">&#0;</w:r>"},
      {"control reference", "<w:r" + w + " w:v=\"&#x1;\"/>"},
      {"FFFE reference", "<w:r" + w + ">&#xFFFE;</w:r>"},
      {"raw control char", "<w:r" + w +
                               ">a\x01"
                               "b</w:r>"},
      {"raw NUL", std::string("<w:r") + w + ">a" + std::string(1, '\0') + "b</w:r>"},
      {"DOCTYPE", "<!DOCTYPE r [<!ENTITY x \"y\">]><w:r" + w + "/>"},
      {"undefined entity", "<w:r" + w + ">&nbsp;</w:r>"},
      {"bare ampersand", "<w:r" + w + ">a & b</w:r>"},
      {"unbound element prefix", "<x:r/>"},
      {"unbound attribute prefix", "<w:r" + w + " x:v=\"1\"/>"},
      {"two roots", "<w:r" + w + "/><w:r" + w + "/>"},
      {"duplicate attribute", "<w:r" + w + " w:v=\"1\" w:v=\"2\"/>"},
      {"duplicate after resolution", "<w:r" + w + " xmlns:x=\"" + kW + "\" w:v=\"1\" x:v=\"2\"/>"},
      {"truncated", "<w:r" + w + "><w:p>"},
      {"truncated tag", "<w:r" + w + "><w:p"},
      {"text after root", "<w:r" + w + "/>tail"},
      {"text before root", "lead<w:r" + w + "/>"},
      {"empty", ""},
      {"mismatched end tag", "<w:r" + w + "></w:p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(parse_xml(c.xml, "part.xml"), XmlError);
  }
}

TEST(XmlParse, LiteralAmpersandInCommentsCdataAndPis) {
  const std::string xml = "<?xml version=\"1.0\"?><!-- & --><w:r xmlns:w=\"" + kW +
                          "\">a<!-- & -->b<![CDATA[<&>]]>c<?pi & ?>d</w:r>";
  XmlDocument doc = parse_xml(xml);
  EXPECT_EQ(text_of(doc.root()), "ab<&>cd");
}

TEST(XmlParse, ByteOrderMarkAndMessage) {
  XmlDocument doc = parse_xml("\xEF\xBB\xBF<r/>");
  EXPECT_STREQ(doc.root().name(), "r");
  try {
    parse_xml("<r>&bogus;</r>", "word/document.xml");
    FAIL();
  } catch (const XmlError& e) {
    EXPECT_NE(std::string(e.what()).find("word/document.xml"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("bogus"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("byte 3"), std::string::npos) << e.what();
  }
}

TEST(XmlBuild, CreateRootAndAppend) {
  XmlDocument doc;
  pugi::xml_node root = doc.create_root(WR + "comments");
  EXPECT_EQ(serialize(root), "<w:comments xmlns:w=\"" + kW + "\"/>");
  pugi::xml_node c = append_element(root, WR + "comment");
  set_attr(c, WR + "id", "0");
  pugi::xml_node p = append_element(c, WR + "p");
  set_text(append_element(p, QName{"urn:x", "t"}), "hi");
  EXPECT_EQ(attr(c, WR + "id"), "0");
  EXPECT_FALSE(attr(c, WR + "author"));
  EXPECT_EQ(text_of(first_descendant(root, QName{"urn:x", "t"})), "hi");
  EXPECT_EQ(serialize(root), "<w:comments xmlns:w=\"" + kW +
                                 "\" xmlns:ns0=\"urn:x\"><w:comment w:id=\"0\"><w:p><ns0:t>hi</"
                                 "ns0:t></w:p></w:comment></w:comments>");
  // A subtree declares what it uses, on its own start tag.
  EXPECT_EQ(serialize(c),
            "<w:comment xmlns:w=\"" + kW +
                "\" xmlns:ns0=\"urn:x\" w:id=\"0\"><w:p><ns0:t>hi</ns0:t></w:p></w:comment>");
  EXPECT_EQ(serialize(p),
            "<w:p xmlns:w=\"" + kW + "\" xmlns:ns0=\"urn:x\"><ns0:t>hi</ns0:t></w:p>");
}

TEST(XmlNavigate, ChildrenAndDescendants) {
  XmlDocument doc =
      parse_xml("<w:r xmlns:w=\"" + kW + "\"><w:p>1</w:p>x<w:q/><w:p><w:p>2</w:p></w:p></w:r>");
  pugi::xml_node r = doc.root();
  EXPECT_EQ(children(r, WR + "p").size(), 2u);
  EXPECT_EQ(element_children(r).size(), 3u);
  const auto all = descendants(r, WR + "p");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(text_of(all[0]), "1");
  EXPECT_EQ(text_of(all[2]), "2");
  EXPECT_EQ(tail_of(all[0]), "x");
  EXPECT_EQ(local_name(all[0]), "p");
}

TEST(XmlDeep, HundredThousandLevels) {
  constexpr int kDepth = 100000;
  std::string xml = "<w:d xmlns:w=\"" + kW + "\">";
  for (int i = 0; i < kDepth; ++i) xml += "<w:p>";
  xml += "x";
  for (int i = 0; i < kDepth; ++i) xml += "</w:p>";
  xml += "</w:d>";
  XmlDocument doc = parse_xml(xml);
  EXPECT_EQ(descendants(doc.root(), WR + "p").size(), static_cast<std::size_t>(kDepth));
  const std::string out = serialize(doc.root());
  EXPECT_EQ(out, xml);
}

}  // namespace
}  // namespace dvn::docxutils
