// What the XML layer guards whatever the caller did: text it writes
// parses, a copied or lone subtree keeps the markup-compatibility status of
// its namespaces, and a Strict Open XML part is refused with what helps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::parse_fragment;
using dvn::testing::TempDir;

const std::string kW = std::string(W);
const std::string kMc = std::string(MC_NS);
const std::string kW14 = "http://schemas.microsoft.com/office/word/2010/wordml";
constexpr NsBrace W14R{"http://schemas.microsoft.com/office/word/2010/wordml"};
constexpr QName IGNORABLE{MC_NS, "Ignorable"};

TEST(XmlGuard, NamesWithUndeclaredPrefixesAreNeverWritten) {
  struct Case {
    const char* name;
    void (*damage)(pugi::xml_node root);
  };
  const std::vector<Case> cases = {
      {"element", [](pugi::xml_node root) { root.append_child("w:x"); }},
      {"nested element", [](pugi::xml_node root) { root.append_child("r").append_child("q:y"); }},
      {"attribute", [](pugi::xml_node root) { root.append_child("r").append_attribute("w:val"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_xml("<root/>");
    c.damage(doc.root());
    EXPECT_THROW(serialize(doc.root()), XmlError);
    EXPECT_THROW(serialize(doc.root().first_child()), XmlError);
    // Nor copied into another tree, which stays as it was.
    XmlDocument target = parse_fragment("<w:body/>");
    const std::string before = serialize(target.root());
    EXPECT_THROW(import_element(target.root(), doc.root()), XmlError);
    EXPECT_EQ(serialize(target.root()), before);
  }
  try {
    XmlDocument doc = parse_xml("<root/>");
    doc.root().append_child("w:x");
    serialize(doc.root());
  } catch (const XmlError& e) {
    EXPECT_STREQ(e.what(), "XML: serialize: the prefix 'w' of <w:x> is not declared in its tree");
  }
  // A markup-compatibility value may name an undeclared prefix: it is text.
  XmlDocument mc = parse_xml("<r xmlns:mc=\"" + kMc + "\" mc:Ignorable=\"zz\"/>");
  EXPECT_NO_THROW(serialize(mc.root()));
}

// A style carrying Word 2010 markup, in a styles part that makes w14
// ignorable.
const std::string kTemplateStyles =
    "<w:styles xmlns:w=\"" + kW + "\" xmlns:mc=\"" + kMc + "\" xmlns:w14=\"" + kW14 +
    "\" mc:Ignorable=\"w14\"><w:style w:type=\"paragraph\" w:styleId=\"H1\" "
    "w14:paraId=\"1A2B\"><w:name w:val=\"heading 1\"/><w:rPr><w:b/>"
    "<w14:ligatures w14:val=\"standard\"/></w:rPr></w:style><w:style w:styleId=\"Plain\">"
    "<w:name w:val=\"Plain\"/></w:style></w:styles>";

TEST(XmlGuard, ImportKeepsIgnorablePrefixesIgnorable) {
  const XmlDocument src = parse_xml(kTemplateStyles);
  const pugi::xml_node h1 = child(src.root(), WR + "style");
  const pugi::xml_node plain = child(src.root(), WR + "style").next_sibling();
  struct Case {
    const char* name;
    std::string target;
    std::string ignorable;  // the target root's mc:Ignorable after the copy
    std::string w14_prefix;
  };
  const std::vector<Case> cases = {
      {"w14 declared, not ignorable",
       "<w:styles xmlns:w=\"" + kW + "\" xmlns:w14=\"" + kW14 + "\"/>", "w14", "w14"},
      {"another prefix already ignorable",
       "<w:styles xmlns:w=\"" + kW + "\" xmlns:mc=\"" + kMc +
           "\" xmlns:w15=\"urn:w15\" mc:Ignorable=\"w15\"/>",
       "w15 w14", "w14"},
      {"already ignorable",
       "<w:styles xmlns:w=\"" + kW + "\" xmlns:mc=\"" + kMc + "\" xmlns:x=\"" + kW14 +
           "\" mc:Ignorable=\"x\"/>",
       "x", "x"},
      {"the prefix taken by another namespace",
       "<w:styles xmlns:w=\"" + kW + "\" xmlns:w14=\"urn:other\"/>", "ns0", "ns0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument dst = parse_xml(c.target);
    const pugi::xml_node copy = import_element(dst.root(), h1);
    EXPECT_EQ(attr(dst.root(), IGNORABLE), c.ignorable);
    EXPECT_EQ(prefix_of(dst.root(), kW14), c.w14_prefix);
    EXPECT_EQ(attr(copy, W14R + "paraId"), "1A2B");
    // The written part says the same after a parse.
    const XmlDocument again = parse_xml(serialize(dst.root()));
    EXPECT_XML_EQ(copy, child(again.root(), WR + "style"));
    EXPECT_EQ(attr(again.root(), IGNORABLE), c.ignorable);
  }
  // A copy that uses no ignorable prefix leaves mc:Ignorable alone.
  XmlDocument dst = parse_xml("<w:styles xmlns:w=\"" + kW + "\"/>");
  import_element(dst.root(), plain);
  EXPECT_FALSE(attr(dst.root(), IGNORABLE));
  EXPECT_FALSE(prefix_of(dst.root(), MC_NS));
}

TEST(XmlGuard, ASubtreeWrittenAloneCarriesItsIgnorablePrefixes) {
  const XmlDocument src = parse_xml(kTemplateStyles);
  const pugi::xml_node h1 = child(src.root(), WR + "style");
  const XmlDocument alone = parse_xml(serialize(h1));
  EXPECT_EQ(attr(alone.root(), IGNORABLE), "w14");
  EXPECT_EQ(prefix_of(alone.root(), kW14), "w14");
  // Only the prefixes the subtree uses, added to its own list.
  const XmlDocument own =
      parse_xml("<w:styles xmlns:w=\"" + kW + "\" xmlns:mc=\"" + kMc + "\" xmlns:w14=\"" + kW14 +
                "\" xmlns:w15=\"urn:w15\" xmlns:x=\"urn:x\" "
                "mc:Ignorable=\"w14 w15\"><w:style mc:Ignorable=\"x\" "
                "x:a=\"1\"><w:rPr w14:b=\"1\"/></w:style></w:styles>");
  const pugi::xml_node style = child(own.root(), WR + "style");
  EXPECT_EQ(attr(parse_xml(serialize(style)).root(), IGNORABLE), "x w14");
  EXPECT_EQ(serialize(child(style, WR + "rPr")), "<w:rPr xmlns:mc=\"" + kMc + "\" xmlns:w=\"" + kW +
                                                     "\" xmlns:w14=\"" + kW14 +
                                                     "\" w14:b=\"1\" mc:Ignorable=\"w14\"/>");
  const pugi::xml_node plain = child(src.root(), WR + "style").next_sibling();
  EXPECT_EQ(serialize(plain), "<w:style xmlns:w=\"" + kW +
                                  "\" w:styleId=\"Plain\"><w:name w:val=\"Plain\"/></w:style>");

  // The style text that a profile stores.
  TempDir dir;
  const fs::path path = DocxBuilder().styles_part(kTemplateStyles).write(dir / "t.docx");
  const XmlDocument stored = parse_xml(style_xml(path, "H1"));
  EXPECT_EQ(attr(stored.root(), IGNORABLE), "w14");
}

TEST(XmlGuard, StrictOpenXmlIsRefusedWithWhatHelps) {
  const std::string strict_w = "http://purl.oclc.org/ooxml/wordprocessingml/main";
  TempDir dir;
  const fs::path path =
      DocxBuilder()
          .document(
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<w:document xmlns:w=\"" +
              strict_w +
              "\" w:conformance=\"strict\"><w:body>"
              "<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p></w:body></w:document>")
          .write(dir / "strict.docx");
  try {
    load(path);
    FAIL() << "a Strict document was read";
  } catch (const XmlError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("strict.docx"), std::string::npos) << m;
    EXPECT_NE(m.find("word/document.xml"), std::string::npos) << m;
    EXPECT_NE(m.find("Strict Open XML"), std::string::npos) << m;
    EXPECT_NE(m.find("not supported"), std::string::npos) << m;
    EXPECT_NE(m.find("save it again in Word as a normal Word document"), std::string::npos) << m;
  }
  // An attribute in a Strict namespace is as telling.
  EXPECT_THROW(parse_xml("<w:p xmlns:w=\"" + kW +
                         "\" xmlns:r=\"http://purl.oclc.org/ooxml/officeDocument/relationships\" "
                         "r:id=\"rId1\"/>"),
               XmlError);
  // The package parts of a Strict document share the transitional
  // namespaces, and a namespace under another name is no Strict one.
  EXPECT_NO_THROW(parse_xml("<x:r xmlns:x=\"http://purl.oclc.org/other\"/>"));
}

}  // namespace
}  // namespace dvn::docxutils
