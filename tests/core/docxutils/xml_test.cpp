#include "dvn/core/docxutils/xml.hpp"

#include <gtest/gtest.h>

#include <functional>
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

// Word declares the namespaces of a picture on the picture's own elements,
// not on the document element: a part written again declares them where
// they are used, as the source did, and stays valid when the tree changed.
TEST(XmlSerialize, NamespacesDeclaredBelowTheDocumentElementStayThere) {
  const std::string a = std::string(A);
  const std::string xml =
      "<w:document xmlns:w=\"" + kW +
      "\"><w:body><w:p><w:r><w:drawing><a:graphicFrameLocks xmlns:a=\"" + a +
      "\" noChangeAspect=\"1\"/><a:graphic xmlns:a=\"" + a +
      "\"><a:graphicData><x:ext xmlns:x=\"urn:x\" x:v=\"1\"/></a:graphicData></a:graphic>"
      "</w:drawing></w:r></w:p></w:body></w:document>";
  EXPECT_EQ(round_trip(xml), xml);
  expect_fixed_point(xml);

  XmlDocument doc = parse_xml(xml);
  // Found by namespace as ever, whatever element declares it.
  pugi::xml_node graphic = first_descendant(doc.root(), AR + "graphic");
  ASSERT_TRUE(graphic);
  // An element added where no open element declares the prefix gets the
  // declaration itself, and one inside a declaring element needs none.
  append_element(first_descendant(doc.root(), WR + "body"), AR + "blip");
  append_element(graphic, AR + "blip");
  const std::string out = serialize(doc.root());
  EXPECT_NE(out.find("<a:blip xmlns:a=\"" + a + "\"/></w:body>"), std::string::npos) << out;
  EXPECT_NE(out.find("</a:graphicData><a:blip/></a:graphic>"), std::string::npos) << out;
  expect_fixed_point(out);
  // A subtree written alone declares what it uses on its top element.
  EXPECT_EQ(serialize(graphic), "<a:graphic xmlns:a=\"" + a +
                                    "\" xmlns:x=\"urn:x\"><a:graphicData><x:ext x:v=\"1\"/>"
                                    "</a:graphicData><a:blip/></a:graphic>");
}

// An empty element keeps the form it came in: LibreOffice writes an empty
// container with a start and an end tag, Word in the short form, and a
// paragraph written again is spelt as it was read.
TEST(XmlSerialize, AnEmptyElementKeepsItsForm) {
  const std::string xml = "<w:document xmlns:w=\"" + kW +
                          "\"><w:p><w:pPr><w:rPr></w:rPr></w:pPr><w:r><w:rPr/><w:fldChar "
                          "w:fldCharType=\"begin\"></w:fldChar><w:t></w:t><w:tab/></w:r></w:p>"
                          "</w:document>";
  EXPECT_EQ(round_trip(xml), xml);
  expect_fixed_point(xml);

  XmlDocument doc = parse_xml(xml);
  pugi::xml_node rpr = first_descendant(doc.root(), WR + "rPr");
  EXPECT_EQ(text_of(rpr), "");
  // Given content, it is written with it; emptied again, as it came.
  pugi::xml_node b = append_element(rpr, WR + "b");
  EXPECT_NE(serialize(doc.root()).find("<w:pPr><w:rPr><w:b/></w:rPr></w:pPr>"), std::string::npos);
  rpr.remove_child(b);
  EXPECT_EQ(serialize(doc.root()), xml);
  // A new element takes the short form.
  append_element(first_descendant(doc.root(), WR + "r"), WR + "br");
  EXPECT_NE(serialize(doc.root()).find("<w:tab/><w:br/></w:r>"), std::string::npos);
}

// Quotation marks in text keep the spelling of their part: LibreOffice
// writes them as references, Word as themselves; a part that mixes both
// is written as Word writes it.
TEST(XmlSerialize, QuotationMarksInTextKeepTheSpellingOfTheirPart) {
  const std::string open = "<w:document xmlns:w=\"" + kW + "\"><w:p><w:r><w:instrText>";
  const std::string close = "</w:instrText></w:r><w:r><w:t>x</w:t></w:r></w:p></w:document>";
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"references", " TOC \\o &quot;1-3&quot; &apos;x&apos; ",
       " TOC \\o &quot;1-3&quot; &apos;x&apos; "},
      {"themselves", " TOC \\o \"1-3\" 'x' ", " TOC \\o \"1-3\" 'x' "},
      {"both", " TOC \\o &quot;1-3\" ", " TOC \\o \"1-3\" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(round_trip(open + c.text + close), open + c.written + close);
  }
  // A paragraph written alone is spelt as its part; text set anew too.
  XmlDocument doc = parse_xml(open + cases[0].text + close);
  pugi::xml_node t = first_descendant(doc.root(), WR + "t");
  set_text(t, "\"新\"");
  EXPECT_EQ(serialize(t), "<w:t xmlns:w=\"" + kW + "\">&quot;新&quot;</w:t>");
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
                "\" w:val=\"a&quot;b&#xA;c&#x9;d&#xD;e&amp;&lt;&gt;\">x&amp;&lt;&gt;\"y</w:r>");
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
      // A prefix bound on an element is unbound again after it.
      {"prefix used past its scope", "<w:r" + w + "><x:a xmlns:x=\"urn:x\"/><x:b/></w:r>"},
      {"attribute prefix used past its scope",
       "<w:r" + w + "><w:a xmlns:x=\"urn:x\" x:v=\"1\"/><w:b x:v=\"1\"/></w:r>"},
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

// Every declaration moves to the document element, also where no name
// needs another prefix (Word's usual part, whose renaming walk is skipped).
TEST(XmlParse, DeclarationsBelowTheDocumentElementMoveToIt) {
  for (const std::string& xml :
       {std::string("<r xmlns:u=\"urn:unused\"><x xmlns:v=\"urn:v\"/></r>"),
        "<w:r xmlns:w=\"" + kW + "\"><w:p xmlns:v=\"urn:v\" v:a=\"1\"/></w:r>"}) {
    SCOPED_TRACE(xml);
    const XmlDocument doc = parse_xml(xml);
    const pugi::xml_node inner = doc.root().first_child();
    for (pugi::xml_attribute a = inner.first_attribute(); a; a = a.next_attribute()) {
      EXPECT_FALSE(std::string_view(a.name()).starts_with("xmlns")) << a.name();
    }
    EXPECT_TRUE(doc.root().attribute("xmlns:v")) << serialize(doc.root());
  }
}

// The byte scan passes eight plain ASCII bytes at a time: a fault is found,
// named and placed at its byte wherever it falls among them.
TEST(XmlParse, ACharacterFaultIsNamedAtItsByteAfterAnyRunOfText) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"ill-formed UTF-8", "\xC3\x28", "invalid UTF-8"},
      {"a surrogate", "\xED\xA0\x80", "invalid UTF-8"},
      {"a lead byte at the end of the text", "\xE4\xB8", "invalid UTF-8"},
      {"a control character", "\x01", "U+0001"},
      {"U+FFFF", "\xEF\xBF\xBF", "U+FFFF"},
  };
  for (const Case& c : cases) {
    for (std::size_t lead = 0; lead <= 9; ++lead) {
      SCOPED_TRACE(std::string(c.name) + ", after " + std::to_string(lead) + " bytes of text");
      const std::string head = "<r>" + std::string(lead, 'a') + "\xE4\xB8\xAD";
      try {
        parse_xml(head + c.bytes + "bbbbbbbbbbbb</r>", "word/document.xml");
        FAIL();
      } catch (const XmlError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
        EXPECT_NE(what.find("byte " + std::to_string(head.size())), std::string::npos) << what;
      }
    }
  }
  // Tabs, line ends and Chinese text between long runs are no fault.
  const XmlDocument doc = parse_xml("<r>aaaaaaaaa\t\r\n中文aaaaaaaaaaaaaaa</r>");
  EXPECT_EQ(text_of(doc.root()), "aaaaaaaaa\t\n中文aaaaaaaaaaaaaaa");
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
  // Offsets count the byte-order mark; namespace errors point at the element.
  try {
    parse_xml("\xEF\xBB\xBF<r><x:y/></r>");
    FAIL();
  } catch (const XmlError& e) {
    EXPECT_NE(std::string(e.what()).find("'x'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("byte 7"), std::string::npos) << e.what();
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
  EXPECT_EQ(serialize(root), "<w:comments xmlns:ns0=\"urn:x\" xmlns:w=\"" + kW +
                                 "\"><w:comment w:id=\"0\"><w:p><ns0:t>hi</"
                                 "ns0:t></w:p></w:comment></w:comments>");
  // A subtree declares what it uses, on its own start tag; declarations
  // are sorted by prefix.
  EXPECT_EQ(serialize(c), "<w:comment xmlns:ns0=\"urn:x\" xmlns:w=\"" + kW +
                              "\" w:id=\"0\"><w:p><ns0:t>hi</ns0:t></w:p></w:comment>");
  EXPECT_EQ(serialize(p),
            "<w:p xmlns:ns0=\"urn:x\" xmlns:w=\"" + kW + "\"><ns0:t>hi</ns0:t></w:p>");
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

TEST(XmlParse, PrefixChoice) {
  struct Case {
    const char* name;
    std::string xml;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"w bound to another namespace gives way", "<r xmlns:w=\"urn:notw\"><w:x/></r>",
       "<r xmlns:ns0=\"urn:notw\"><ns0:x/></r>"},
      {"one prefix per namespace", "<r xmlns:p=\"urn:a\" xmlns:q=\"urn:a\"><q:x q:v=\"1\"/></r>",
       "<r xmlns:p=\"urn:a\"><p:x p:v=\"1\"/></r>"},
      {"second default namespace", "<r xmlns=\"urn:u\"><s xmlns=\"urn:v\"/></r>",
       "<r xmlns=\"urn:u\" xmlns:ns0=\"urn:v\"><ns0:s/></r>"},
      {"attribute in the default namespace", "<r xmlns=\"urn:u\" xmlns:p=\"urn:u\" p:a=\"1\"/>",
       "<p:r xmlns:p=\"urn:u\" p:a=\"1\"/>"},
      {"fresh prefix skips one in use",
       "<ns0:r xmlns:ns0=\"urn:a\"><ns0:x xmlns:ns0=\"urn:b\"/></ns0:r>",
       "<ns0:r xmlns:ns0=\"urn:a\" xmlns:ns1=\"urn:b\"><ns1:x/></ns0:r>"},
      {"declared but unused namespaces stay",
       "<r xmlns:u=\"urn:unused\"><x xmlns:v=\"urn:v\"/></r>",
       "<r xmlns:u=\"urn:unused\" xmlns:v=\"urn:v\"><x/></r>"},
      {"xml prefix", "<r xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" xml:lang=\"x\"/>",
       "<r xml:lang=\"x\"/>"},
      {"markup-compatibility values follow a renamed prefix",
       "<r xmlns:mc=\"" + kMc +
           "\" xmlns:p=\"urn:1\"><c xmlns:p=\"urn:2\" mc:Ignorable=\"p\" "
           "mc:ProcessContent=\"p:foo  p:*\"><mc:AlternateContent><mc:Choice "
           "Requires=\"p\"/></mc:AlternateContent></c></r>",
       "<r xmlns:mc=\"" + kMc +
           "\" xmlns:ns0=\"urn:2\" xmlns:p=\"urn:1\"><c mc:Ignorable=\"ns0\" "
           "mc:ProcessContent=\"ns0:foo  ns0:*\"><mc:AlternateContent><mc:Choice "
           "Requires=\"ns0\"/></mc:AlternateContent></c></r>"},
      {"an mc value naming an undeclared prefix is kept",
       "<r xmlns:mc=\"" + kMc + "\" mc:Ignorable=\"zz\"/>",
       "<r xmlns:mc=\"" + kMc + "\" mc:Ignorable=\"zz\"/>"},
      {"W under its own prefix inside a default namespace",
       "<Types xmlns=\"urn:ct\"><x:p xmlns:x=\"" + kW + "\"/></Types>",
       "<Types xmlns=\"urn:ct\" xmlns:w=\"" + kW + "\"><w:p/></Types>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(round_trip(c.xml), c.out);
    expect_fixed_point(c.xml);
  }
}

TEST(XmlParse, MoreRefusals) {
  const std::vector<std::string> cases = {
      "<r xmlns:p=\"\"/>",
      "<r xmlns:xmlns=\"urn:x\"/>",
      "<r xmlns:=\"urn:x\"/>",
      "<p: xmlns:p=\"urn:x\"/>",
      "<:p/>",
      "<r xmlns:xml=\"urn:x\"/>",
      "<r xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>",
      "<r xmlns=\"http://www.w3.org/2000/xmlns/\"/>",
      "<r xmlns:p=\"urn:a\" xmlns:p=\"urn:b\"/>",
      "<xmlns:r/>",
      "<a:b:c xmlns:a=\"urn:a\"/>",
      "<r><!-- a -- b --></r>",
      "<r>]]></r>",
      "<r/><?xml version=\"1.0\"?>",
      "<r a=\"x<y\"/>",
      "<r a=\"1\"b=\"2\"/>",
      "<r a=1/>",
      "<r>&#xD800;</r>",
      "<r>&#x110000;</r>",
      "<r>&#99999999999999999999;</r>",
      "<r>&#;</r>",
      "<r>&amp</r>",
      "<r>\xEF\xBF\xBF</r>",
      "<r><![CDATA[x</r>",
      "<![CDATA[x]]><r/>",
      "<r/>&amp;",
      "<!ENTITY x \"y\"><r/>",
      "<1r/>",
      "</r>",
      "<r><s></r></s>",
      // Duplicates among many attributes (a sort finds them).
      "<r a0=\"\" a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" b0=\"\" "
      "b1=\"\" b2=\"\" b3=\"\" b4=\"\" b5=\"\" b6=\"\" b7=\"\" b8=\"\" a3=\"\"/>",
  };
  for (const std::string& xml : cases) {
    EXPECT_THROW(parse_xml(xml), XmlError) << xml;
  }
}

TEST(XmlParse, TextJoinsAcrossCommentsAndCdata) {
  XmlDocument doc = parse_xml("<r>a<!--c-->b<![CDATA[<&>]]><?p?>c<x/>d<!--e--><![CDATA[]]></r>");
  pugi::xml_node r = doc.root();
  EXPECT_EQ(text_of(r), "ab<&>c");
  EXPECT_EQ(tail_of(child(r, QName{"", "x"})), "d");
  EXPECT_EQ(serialize(r), "<r>ab&lt;&amp;&gt;c<x/>d</r>");
}

TEST(XmlParse, LineEndsAndAttributeWhiteSpace) {
  XmlDocument doc = parse_xml("<r>a\r\nb\rc<x v=\"a\r\nb\tc&#13;&#10;\"/></r>");
  EXPECT_EQ(text_of(doc.root()), "a\nb\nc");
  EXPECT_EQ(attr(child(doc.root(), QName{"", "x"}), QName{"", "v"}), "a b c\r\n");
}

TEST(XmlSerialize, DefaultNamespace) {
  struct Case {
    const char* name;
    std::string xml;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"already the default", "<Types xmlns=\"urn:ct\"><Default a=\"1\"/></Types>",
       "<Types xmlns=\"urn:ct\"><Default a=\"1\"/></Types>"},
      {"prefixed in the tree", "<x:Types xmlns:x=\"urn:ct\"><x:Default a=\"1\"/></x:Types>",
       "<Types xmlns=\"urn:ct\"><Default a=\"1\"/></Types>"},
      {"prefixed and used by an attribute",
       "<x:Types xmlns:x=\"urn:ct\"><x:Default x:a=\"1\"/></x:Types>",
       "<Types xmlns=\"urn:ct\" xmlns:x=\"urn:ct\"><Default x:a=\"1\"/></Types>"},
      {"another default moves to a prefix", "<Types xmlns=\"urn:old\"><Default/></Types>",
       "<ns0:Types xmlns=\"urn:ct\" xmlns:ns0=\"urn:old\"><ns0:Default/></ns0:Types>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_xml(c.xml);
    const std::string out = serialize(doc.root(), "urn:ct");
    EXPECT_EQ(out, c.out);
    XmlDocument again = parse_xml(out);
    EXPECT_EQ(serialize(again.root(), "urn:ct"), out);
  }
  // A new part built with a fresh prefix serialises with no prefix.
  XmlDocument doc;
  pugi::xml_node types = doc.create_root(QName{"urn:ct", "Types"});
  set_attr(append_element(types, QName{"urn:ct", "Override"}), QName{"", "PartName"}, "/x");
  EXPECT_EQ(serialize(types, "urn:ct"),
            "<Types xmlns=\"urn:ct\"><Override PartName=\"/x\"/></Types>");
  // An element in no namespace cannot be written under a default namespace.
  XmlDocument plain = parse_xml("<r/>");
  EXPECT_THROW(serialize(plain.root(), "urn:ct"), XmlError);
}

TEST(XmlBuild, NoNamespaceElementMovesTheDefault) {
  XmlDocument doc = parse_xml("<r xmlns=\"urn:u\"><s/></r>");
  pugi::xml_node r = doc.root();
  pugi::xml_node n = append_element(r, QName{"", "n"});
  EXPECT_STREQ(n.name(), "n");
  EXPECT_TRUE(is(r, QName{"urn:u", "r"}));
  EXPECT_TRUE(child(r, QName{"urn:u", "s"}));
  EXPECT_EQ(namespace_uri(n), "");
  const std::string out = serialize(r);
  EXPECT_EQ(out, "<ns0:r xmlns:ns0=\"urn:u\"><ns0:s/><n/></ns0:r>");
  expect_fixed_point(out);
  // An attribute in the default namespace needs a prefix as well.
  XmlDocument d2 = parse_xml("<r xmlns=\"urn:u\"/>");
  set_attr(d2.root(), QName{"urn:u", "a"}, "1");
  EXPECT_EQ(serialize(d2.root()), "<ns0:r xmlns:ns0=\"urn:u\" ns0:a=\"1\"/>");
}

TEST(XmlBuild, InsertAfterAndText) {
  XmlDocument doc = parse_xml("<w:p xmlns:w=\"" + kW + "\"><w:pPr/>t<w:r/></w:p>");
  pugi::xml_node p = doc.root();
  insert_element_after(child(p, WR + "pPr"), WR + "c");
  EXPECT_EQ(serialize(p), "<w:p xmlns:w=\"" + kW + "\"><w:pPr/><w:c/>t<w:r/></w:p>");
  pugi::xml_node r = child(p, WR + "r");
  set_text(r, "x");
  set_text(r, "y");
  EXPECT_EQ(text_of(r), "y");
  set_text(r, "");
  EXPECT_EQ(serialize(r), "<w:r xmlns:w=\"" + kW + "\"/>");
  remove_attr(p, WR + "missing");
  set_attr(p, WR + "v", "1");
  set_attr(p, WR + "v", "2");
  ASSERT_EQ(attributes(p).size(), 1u);
  EXPECT_EQ(attr(p, WR + "v"), "2");
  remove_attr(p, WR + "v");
  EXPECT_FALSE(attr(p, WR + "v"));
  EXPECT_TRUE(attributes(doc.root()).empty());  // declarations are not attributes
}

TEST(XmlBuild, QualifiedDeclaringAndPrefixOf) {
  XmlDocument doc = parse_xml("<r xmlns:x=\"urn:x\"/>");
  pugi::xml_node r = doc.root();
  EXPECT_EQ(prefix_of(r, "urn:x"), "x");
  EXPECT_EQ(prefix_of(r, W), std::nullopt);
  EXPECT_EQ(prefix_of(r, XML_NS), "xml");
  EXPECT_EQ(qualified_declaring(r, WR + "p"), "w:p");
  EXPECT_EQ(prefix_of(r, W), "w");
  EXPECT_EQ(qualified_declaring(r, QName{"urn:x", "y"}), "x:y");
  EXPECT_EQ(qualified_declaring(r, QName{"urn:new", "y"}), "ns0:y");
  EXPECT_EQ(serialize(r), "<r xmlns:ns0=\"urn:new\" xmlns:w=\"" + kW + "\" xmlns:x=\"urn:x\"/>");
  EXPECT_EQ(fixed_prefix(PIC), "pic");
  EXPECT_EQ(fixed_prefix("urn:x"), "");
}

TEST(XmlImport, RenamesToTheTargetTree) {
  XmlDocument src =
      parse_xml("<w:styles xmlns:w=\"" + kW + "\" xmlns:mc=\"" + kMc +
                "\" xmlns:x=\"urn:x14\"><w:style w:styleId=\"H1\" x:e=\"1\" "
                "mc:Ignorable=\"x\"><w:name w:val=\"h\"/><x:ext/></w:style></w:styles>");
  XmlDocument dst = parse_xml("<ns0:styles xmlns:ns0=\"" + kW + "\" xmlns:x=\"urn:other\"/>");
  pugi::xml_node style = child(src.root(), WR + "style");
  pugi::xml_node copy = import_element(dst.root(), style);
  EXPECT_TRUE(is(copy, WR + "style"));
  EXPECT_EQ(attr(copy, WR + "styleId"), "H1");
  EXPECT_EQ(attr(copy, QName{"urn:x14", "e"}), "1");
  EXPECT_TRUE(child(copy, QName{"urn:x14", "ext"}));
  EXPECT_EQ(serialize(dst.root()),
            "<w:styles xmlns:mc=\"" + kMc + "\" xmlns:ns0=\"urn:x14\" xmlns:w=\"" + kW +
                "\" xmlns:x=\"urn:other\"><w:style w:styleId=\"H1\" ns0:e=\"1\" "
                "mc:Ignorable=\"ns0\"><w:name w:val=\"h\"/><ns0:ext/></w:style></w:styles>");
  // The source is untouched.
  EXPECT_EQ(serialize(style), "<w:style xmlns:mc=\"" + kMc + "\" xmlns:w=\"" + kW +
                                  "\" xmlns:x=\"urn:x14\" w:styleId=\"H1\" x:e=\"1\" "
                                  "mc:Ignorable=\"x\"><w:name w:val=\"h\"/><x:ext/></w:style>");
}

TEST(XmlImport, IntoItsOwnSubtreeAndIntoADefaultNamespace) {
  XmlDocument doc = parse_xml("<w:a xmlns:w=\"" + kW + "\"><w:b>t</w:b></w:a>");
  pugi::xml_node b = child(doc.root(), WR + "b");
  import_element(b, doc.root());
  EXPECT_EQ(serialize(doc.root()),
            "<w:a xmlns:w=\"" + kW + "\"><w:b>t<w:a><w:b>t</w:b></w:a></w:b></w:a>");

  XmlDocument plain = parse_xml("<n><m a=\"1\"/></n>");
  XmlDocument def = parse_xml("<r xmlns=\"urn:u\"><s/></r>");
  import_element(def.root(), plain.root());
  const std::string out = serialize(def.root());
  EXPECT_EQ(out, "<ns0:r xmlns:ns0=\"urn:u\"><ns0:s/><n><m a=\"1\"/></n></ns0:r>");
}

// Random damage to valid parts: every input either parses to a tree whose
// serialisation is a fixed point, or is refused with XmlError.
TEST(XmlRobustness, MutatedInputs) {
  const std::vector<std::string> seeds = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:document xmlns:w=\"" + kW + "\" xmlns:mc=\"" +
          kMc +
          "\" xmlns:w14=\"urn:w14\" mc:Ignorable=\"w14\"><w:body><w:p><w:pPr><w:jc "
          "w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\"> a &amp; b "
          "</w:t></w:r></w:p><!-- c --><w:sectPr/></w:body></w:document>",
      "<Types xmlns=\"urn:ct\"><Default Extension=\"xml\" ContentType=\"a/b\"/><x:o "
      "xmlns:x=\"urn:x\" xmlns=\"\"><n>&#x4E2D;&lt;<![CDATA[&]]></n></x:o></Types>",
      "<a:r xmlns:a=\"urn:1\"><a:x xmlns:a=\"urn:2\" a:v='&quot;'><?pi ?></a:x></a:r>",
  };
  const std::string alphabet = "<>&;\"'/:=! x#?-[]\n\xC3\xA4";
  std::uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  int parsed = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string s = seeds[next() % seeds.size()];
    const int edits = 1 + static_cast<int>(next() % 3);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      const std::size_t at = next() % s.size();
      switch (next() % 4) {
        case 0:
          s[at] = alphabet[next() % alphabet.size()];
          break;
        case 1:
          s.erase(at, 1 + next() % 8);
          break;
        case 2:
          s.insert(at, s.substr(next() % s.size(), 1 + next() % 12));
          break;
        default:
          s.insert(at, 1, alphabet[next() % alphabet.size()]);
          break;
      }
    }
    std::string first;
    try {
      XmlDocument doc = parse_xml(s);
      first = serialize(doc.root());
    } catch (const XmlError&) {
      continue;
    }
    ++parsed;
    XmlDocument again = parse_xml(first);
    ASSERT_EQ(serialize(again.root()), first) << "input: " << s;
  }
  EXPECT_GT(parsed, 100);
}

TEST(XmlNavigate, PrunedWalk) {
  // Each element is visited with its local name recorded; the visit says
  // how the walk goes on past it.
  struct Case {
    const char* name;
    std::function<Walk(std::string_view)> step;
    std::string visited;
  };
  const std::vector<Case> cases = {
      {"into everything", [](std::string_view) { return Walk::into; }, "a b c d e f"},
      {"over b", [](std::string_view l) { return l == "b" ? Walk::over : Walk::into; }, "a b e f"},
      {"over every element", [](std::string_view) { return Walk::over; }, "a b e"},
      {"stop at d", [](std::string_view l) { return l == "d" ? Walk::stop : Walk::into; },
       "a b c d"},
  };
  XmlDocument doc = parse_xml("<w:r xmlns:w=\"" + kW +
                              "\"><w:a/>t<w:b><w:c/>u<w:d/></w:b><w:e><w:f/></w:e></w:r>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string visited;
    walk_pruned(doc.root(), [&](pugi::xml_node el) {
      if (!visited.empty()) visited += ' ';
      visited += local_name(el);
      return c.step(local_name(el));
    });
    EXPECT_EQ(visited, c.visited);
  }
  // A visit may change the subtree of its element: the walk goes into the
  // children it has afterwards, and on past it.
  std::string visited;
  walk_pruned(doc.root(), [&](pugi::xml_node el) {
    visited += local_name(el);
    if (is(el, WR + "a")) append_element(el, WR + "x");
    if (is(el, WR + "b")) remove(child(el, WR + "c"));
    return Walk::into;
  });
  EXPECT_EQ(visited, "axbdef");
  EXPECT_EQ(w_local_name(doc.root()), "r");
  EXPECT_EQ(w_local_name(doc.root().first_child().next_sibling()), "");  // the text "t"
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

TEST(XmlDeep, RedeclarationAtEveryLevel) {
  constexpr int kDepth = 100000;
  std::string xml;
  for (int i = 0; i < kDepth; ++i) {
    xml += (i % 2 == 0) ? "<p:e xmlns:p=\"urn:a\">" : "<p:e xmlns:p=\"urn:b\" p:v=\"1\">";
  }
  for (int i = 0; i < kDepth; ++i) xml += "</p:e>";
  XmlDocument doc = parse_xml(xml);
  EXPECT_EQ(descendants(doc.root(), QName{"urn:a", "e"}).size(), std::size_t{kDepth / 2 - 1});
  const auto bs = descendants(doc.root(), QName{"urn:b", "e"});
  ASSERT_EQ(bs.size(), std::size_t{kDepth / 2});
  EXPECT_EQ(attr(bs.back(), QName{"urn:b", "v"}), "1");
  EXPECT_EQ(namespace_uri(bs.back()), "urn:b");
  expect_fixed_point(serialize(doc.root()));
}

TEST(XmlParse, HostileShapes) {
  // Many attributes on one element, the duplicate last.
  std::string wide = "<r";
  for (int i = 0; i < 50000; ++i) wide += " a" + std::to_string(i) + "=\"\"";
  EXPECT_EQ(attributes(parse_xml(wide + "/>").root()).size(), 50000u);
  EXPECT_THROW(parse_xml(wide + " a7=\"\"/>"), XmlError);
  // Namespaces beyond any real part are refused rather than slowing every
  // later lookup.
  std::string many = "<r>";
  for (int i = 0; i < 5000; ++i) many += "<e xmlns=\"urn:" + std::to_string(i) + "\"/>";
  EXPECT_THROW(parse_xml(many + "</r>"), XmlError);
}

}  // namespace
}  // namespace dvn::docxutils
