/*
 * Parses small WordprocessingML fragments and compares what the readers of run and paragraph
 * properties, paragraphs, margins, tables and styles return, largely as compact JSON text, so that
 * a missing key, a null, an empty string and the order of keys all tell apart. A fragment is
 * wrapped either as a lone property element or as a whole document, parsed into an XmlDocument,
 * and its root node is handed to the reader. Nodes are handles into that document, so the document
 * stays in a named variable while they are read. The tests share no state. The last ones build a
 * StyleMap by hand, because they depend on the order in which entries are put in and replaced.
 */
#include "dvn/core/docxutils/records.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::DOCX_NAMESPACES;

// A lone element such as <w:rPr>...</w:rPr>, with the usual declarations.
XmlDocument element(std::string_view name, std::string_view inner) {
  // The views are copied into std::string because operator+ does not join a string with a
  // string_view. The name carries its prefix and is written into both tags, so it must be one that
  // the declarations bind.
  return parse_xml("<" + std::string(name) + " " + std::string(DOCX_NAMESPACES) + ">" +
                   std::string(inner) + "</" + std::string(name) + ">");
}

// Content given here ends up below the document's root, whereas element() makes the named element
// itself the root. That matters for walks that look only beneath the root.
XmlDocument body(std::string_view xml) { return parse_xml(dvn::testing::document_xml(xml)); }

// Gives the dump of all paragraph records at once, for tests that compare whole records and not
// single fields.
std::string records_json(std::string_view body_xml) {
  // Held by name until the dump is done, since root() only points into this tree.
  XmlDocument doc = body(body_xml);
  return to_json(paragraphs(doc.root())).dump();
}

// One table row: a fragment without its wrapper, and the exact dump expected for it. The
// comparison is on text, so spaces after colons or another key order would fail.
struct JsonCase {
  const char* xml;
  const char* json;
};

// --- run and paragraph properties ------------------------------------------

TEST(RecordsTest, RunProps) {
  // Three rules run through these rows. Bold is off for "0", "false" and "off" and on for the
  // other values, a missing or empty one included. One w:rFonts element brings all three font
  // keys, with null for an attribute that is absent; theme attributes are not read. The size stays
  // a string: no w:val gives null, an empty one gives "".
  const JsonCase cases[] = {
      {"", "{}"},
      {R"(<w:b/>)", R"({"bold":true})"},
      {R"(<w:b w:val="0"/>)", R"({"bold":false})"},
      {R"(<w:b w:val="false"/>)", R"({"bold":false})"},
      {R"(<w:b w:val="off"/>)", R"({"bold":false})"},
      {R"(<w:b w:val="1"/>)", R"({"bold":true})"},
      {R"(<w:b w:val="true"/>)", R"({"bold":true})"},
      {R"(<w:b w:val="on"/>)", R"({"bold":true})"},
      {R"(<w:b w:val="False"/>)", R"({"bold":true})"},  // case-sensitive
      {R"(<w:b w:val=""/>)", R"({"bold":true})"},
      {R"(<w:bCs/><w:i/><w:color w:val="FF0000"/><w:szCs w:val="28"/>)", "{}"},
      {R"(<w:rFonts w:eastAsia="宋体"/>)", R"({"ascii":null,"eastAsia":"宋体","hAnsi":null})"},
      {R"(<w:rFonts w:asciiTheme="minorHAnsi"/>)",
       R"({"ascii":null,"eastAsia":null,"hAnsi":null})"},
      {R"(<w:sz/>)", R"({"sz":null})"},
      {R"(<w:sz w:val=""/>)", R"({"sz":""})"},
      // Keys in their fixed order whatever the order of the elements.
      {R"(<w:b/><w:sz w:val="24"/><w:rFonts w:hAnsi="Arial" w:ascii="Times New Roman"/>)",
       R"({"ascii":"Times New Roman","eastAsia":null,"hAnsi":"Arial","sz":"24","bold":true})"},
      // Only direct children count, and only the first of each.
      {R"(<w:x><w:b/></w:x><w:sz w:val="21"/><w:sz w:val="30"/>)", R"({"sz":"21"})"},
  };
  for (const JsonCase& c : cases) {
    XmlDocument doc = element("w:rPr", c.xml);
    // All rows share this line, so the fragment is streamed into the message to show which one
    // failed.
    EXPECT_EQ(to_json(rpr_to_dict(doc.root())).dump(), c.json) << c.xml;
  }
  // A null node reads as no properties instead of raising an error, so the result of a failed
  // child lookup can be passed straight in.
  EXPECT_TRUE(rpr_to_dict(pugi::xml_node()).empty());
}

TEST(RecordsTest, RunPropsMatchNamespaceNotPrefix) {
  // The same namespace under another prefix reads the same; another
  // namespace under the prefix "w" does not count.
  XmlDocument other_prefix =
      parse_xml(R"(<q:rPr xmlns:q="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                R"(<q:b q:val="0"/><q:sz q:val="28"/></q:rPr>)");
  // Attributes are matched by namespace as well: q:val="0" turns bold off just as w:val would.
  EXPECT_EQ(to_json(rpr_to_dict(other_prefix.root())).dump(), R"({"sz":"28","bold":false})");

  XmlDocument foreign =
      parse_xml(R"(<x:rPr xmlns:x="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                R"(xmlns:w="urn:not-word"><w:b/><x:sz w:val="28"/></x:rPr>)");
  // Here x:sz is the real size element, but its w:val belongs to the other namespace. The element
  // therefore counts as present with no value, which gives null, and w:b leaves no key at all.
  EXPECT_EQ(to_json(rpr_to_dict(foreign.root())).dump(), R"({"sz":null})");
}

TEST(RecordsTest, ParaProps) {
  // The indent rows show a choice among three groups, made on whether the text is empty and not on
  // its number: hangingChars="0" still selects the first group and hides hanging="420". In the two
  // hanging groups a missing or empty left value drops its key, while the first-line pair writes
  // both keys with null for what is absent. A w:spacing element likewise brings all four of its
  // keys, and beforeLines is not read.
  const JsonCase cases[] = {
      {"", "{}"},
      // Hanging indent in characters wins; first-line keys are not read.
      {R"(<w:ind w:hangingChars="200" w:leftChars="200" w:firstLineChars="0"/>)",
       R"({"hangingChars":"200","leftChars":"200"})"},
      {R"(<w:ind w:hangingChars="0" w:hanging="420"/>)", R"({"hangingChars":"0"})"},
      {R"(<w:ind w:hangingChars="100" w:leftChars=""/>)", R"({"hangingChars":"100"})"},
      // An empty hangingChars falls through to the twips group.
      {R"(<w:ind w:hangingChars="" w:hanging="420" w:left="840"/>)",
       R"({"hanging":"420","left":"840"})"},
      {R"(<w:ind w:hanging="420" w:leftChars="200"/>)", R"({"hanging":"420"})"},
      // Otherwise the first-line pair, null where missing.
      {R"(<w:ind w:left="420"/>)", R"({"firstLineChars":null,"firstLine":null})"},
      {R"(<w:ind w:hanging="" w:firstLine="480" w:firstLineChars="200"/>)",
       R"({"firstLineChars":"200","firstLine":"480"})"},
      {R"(<w:spacing w:line="360"/>)",
       R"({"line":"360","before":null,"after":null,"lineRule":null})"},
      {R"(<w:spacing w:lineRule="auto" w:after="0" w:before="120" w:beforeLines="50"/>)",
       R"({"line":null,"before":"120","after":"0","lineRule":"auto"})"},
      {R"(<w:jc/>)", R"({"jc":null})"},
      // Fixed key order: indent group, spacing, alignment.
      {R"(<w:jc w:val="center"/><w:spacing w:line="240"/><w:ind w:firstLineChars="200"/>)",
       R"({"firstLineChars":"200","firstLine":null,"line":"240","before":null,"after":null,)"
       R"("lineRule":null,"jc":"center"})"},
      {R"(<w:pStyle w:val="1"/><w:rPr><w:b/></w:rPr><w:numPr/>)", "{}"},
  };
  for (const JsonCase& c : cases) {
    XmlDocument doc = element("w:pPr", c.xml);
    EXPECT_EQ(to_json(ppr_to_dict(doc.root())).dump(), c.json) << c.xml;
  }
  // As with run properties, a null node gives an empty result.
  EXPECT_TRUE(ppr_to_dict(pugi::xml_node()).empty());
}

// --- paragraph records -------------------------------------------------------

TEST(RecordsTest, ParagraphRecordKeysAndDefaults) {
  // The record has the same five keys even for an empty paragraph. Property groups default to {}
  // and the style to null, so a reader of the JSON need not test for missing keys.
  EXPECT_EQ(records_json(R"(<w:p/>)"),
            R"([{"text":"","style":null,"rpr":{},"pPr":{},"in_table":false}])");
  EXPECT_EQ(records_json(R"(<w:p><w:pPr/></w:p>)"),
            R"([{"text":"","style":null,"rpr":{},"pPr":{},"in_table":false}])");
  // A w:pStyle without w:val gives null, the same as having no style, and not an empty string.
  EXPECT_EQ(records_json(R"(<w:p><w:pPr><w:pStyle/></w:pPr></w:p>)"),
            R"([{"text":"","style":null,"rpr":{},"pPr":{},"in_table":false}])");
  // The style id goes into "style" and is not repeated in "pPr", which holds only the alignment.
  // The spaces around the text are kept.
  EXPECT_EQ(
      records_json(
          R"(<w:p><w:pPr><w:pStyle w:val="2"/><w:jc w:val="both"/></w:pPr>)"
          R"(<w:r><w:rPr><w:sz w:val="24"/></w:rPr><w:t xml:space="preserve"> 正文 </w:t></w:r>)"
          R"(</w:p>)"),
      R"([{"text":" 正文 ","style":"2","rpr":{"sz":"24"},"pPr":{"jc":"both"},"in_table":false}])");
  // A w:pStyle outside the paragraph's own w:pPr is not its style.
  EXPECT_EQ(records_json(R"(<w:p><w:r><w:pPr><w:pStyle w:val="9"/></w:pPr></w:r></w:p>)"),
            R"([{"text":"","style":null,"rpr":{},"pPr":{},"in_table":false}])");
}

TEST(RecordsTest, TextComesFromTextElementsOnly) {
  // Text is the content of the w:t elements joined with nothing between them: "第1章" + "绪" + "论" +
  // "" + "!". The tab, breaks and symbol leave no character behind, and deleted text and field
  // instructions sit in elements of other names. The run in the hyperlink counts because the
  // search goes below direct children.
  XmlDocument doc =
      body(R"(<w:p><w:r><w:t>第1章</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>绪</w:t></w:r>)"
           R"(<w:r><w:t>论</w:t><w:br/><w:cr/><w:sym w:char="F020"/></w:r>)"
           R"(<w:del><w:r><w:delText>旧</w:delText></w:r></w:del>)"
           R"(<w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:t/></w:r>)"
           R"(<w:hyperlink><w:r><w:t>!</w:t></w:r></w:hyperlink></w:p>)");
  std::vector<ParagraphRecord> recs = paragraphs(doc.root());
  // Fatal on failure, because the next line indexes the first record.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].text, "第1章绪论!");
}

TEST(RecordsTest, FirstRunWithoutPicture) {
  // The rows fix a choice in two steps. First the earliest run in document order with no w:drawing
  // or w:pict below it is picked, then its own w:rPr is read. If that run has none the result is
  // {}, and no later run is tried.
  const JsonCase cases[] = {
      // A picture-only first run is skipped.
      {R"(<w:r><w:rPr><w:b/></w:rPr><w:drawing/></w:r>)"
       R"(<w:r><w:rPr><w:sz w:val="21"/></w:rPr><w:t>图</w:t></w:r>)",
       R"({"sz":"21"})"},
      {R"(<w:r><w:rPr><w:b/></w:rPr><w:pict><w:x/></w:pict></w:r>)"
       R"(<w:r><w:rPr><w:sz w:val="18"/></w:rPr></w:r>)",
       R"({"sz":"18"})"},
      // A picture at any depth below the run counts.
      {R"(<w:r><w:rPr><w:b/></w:rPr><w:x><w:y><w:drawing/></w:y></w:x></w:r>)"
       R"(<w:r><w:rPr><w:sz w:val="18"/></w:rPr></w:r>)",
       R"({"sz":"18"})"},
      // Every run holds a picture.
      {R"(<w:r><w:rPr><w:b/></w:rPr><w:drawing/></w:r><w:r><w:pict/></w:r>)", "{}"},
      // The first qualifying run has no w:rPr: the later one is not used.
      {R"(<w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>b</w:t></w:r>)", "{}"},
      // Runs inside hyperlinks, fields and insertions count.
      {R"(<w:hyperlink><w:r><w:rPr><w:b w:val="0"/></w:rPr><w:t>x</w:t></w:r></w:hyperlink>)"
       R"(<w:r><w:rPr><w:b/></w:rPr></w:r>)",
       R"({"bold":false})"},
      {R"(<w:ins><w:r><w:rPr><w:sz w:val="30"/></w:rPr></w:r></w:ins>)", R"({"sz":"30"})"},
      // The rPr of the run itself, not one nested deeper.
      {R"(<w:r><w:x><w:rPr><w:b/></w:rPr></w:x></w:r>)", "{}"},
  };
  for (const JsonCase& c : cases) {
    // The runs are wrapped in a single paragraph, so each row must give exactly one record.
    XmlDocument doc = body("<w:p>" + std::string(c.xml) + "</w:p>");
    std::vector<ParagraphRecord> recs = paragraphs(doc.root());
    ASSERT_EQ(recs.size(), 1u) << c.xml;
    EXPECT_EQ(to_json(recs[0].rpr).dump(), c.json) << c.xml;
  }
}

TEST(RecordsTest, InTable) {
  // The outer cell holds a plain paragraph, then a nested table, then a paragraph that anchors a
  // text box. This order checks that the end of the nested table does not end the outer one, and
  // that a paragraph inside a text box still counts as inside the table around it.
  XmlDocument doc =
      body(R"(<w:p><w:r><w:t>before</w:t></w:r></w:p>)"
           R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p>)"
           R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>nested</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
           R"(<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><w:txbxContent>)"
           R"(<w:p><w:r><w:t>box</w:t></w:r></w:p>)"
           R"(</w:txbxContent></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)"
           R"(</w:tc></w:tr></w:tbl>)"
           R"(<w:p><w:r><w:t>after</w:t></w:r></w:p>)");
  std::vector<ParagraphRecord> recs = paragraphs(doc.root());
  ASSERT_EQ(recs.size(), 6u);
  // "box" stands twice: first for the anchoring paragraph, whose text includes that of the box
  // inside it, then for the paragraph within the box.
  const char* texts[] = {"before", "cell", "nested", "box", "box", "after"};
  const bool in_table[] = {false, true, true, true, true, false};
  for (std::size_t i = 0; i < recs.size(); ++i) {
    EXPECT_EQ(recs[i].text, texts[i]) << i;
    EXPECT_EQ(recs[i].in_table, in_table[i]) << i;
  }
}

TEST(RecordsTest, TextBoxInBothAlternateForms) {
  // The anchoring paragraph's first run holds the drawing; the text box is
  // stored once as a drawing and once as the VML fallback.
  XmlDocument doc = body(
      R"(<w:p><w:r><w:rPr><w:b/></w:rPr><mc:AlternateContent>)"
      R"(<mc:Choice Requires="wps"><w:drawing><wp:anchor><a:graphic><a:graphicData>)"
      R"(<wps:wsp><wps:txbx><w:txbxContent>)"
      R"(<w:p><w:r><w:rPr><w:sz w:val="18"/></w:rPr><w:t>框一</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:t>框二</w:t></w:r></w:p>)"
      R"(</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>)"
      R"(</mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>)"
      R"(<w:p><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:t>框一</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:t>框二</w:t></w:r></w:p>)"
      R"(</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>)"
      R"(</w:r><w:r><w:t>锚</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:t>下一段</w:t></w:r></w:p>)");
  // The anchor's text joins both stored copies and then its own "锚", so "框一框二" appears twice in
  // it. Its formatting is sz 18: the bold first run is passed over because it holds the drawing,
  // and the next picture-free run in document order is the one inside the first text box, ahead of
  // the anchor's own second run. Both copies also give records of their own, told apart by sizes
  // 18 and 20.
  EXPECT_EQ(
      to_json(paragraphs(doc.root())).dump(),
      R"([{"text":"框一框二框一框二锚","style":null,"rpr":{"sz":"18"},"pPr":{},"in_table":false},)"
      R"({"text":"框一","style":null,"rpr":{"sz":"18"},"pPr":{},"in_table":false},)"
      R"({"text":"框二","style":null,"rpr":{},"pPr":{},"in_table":false},)"
      R"({"text":"框一","style":null,"rpr":{"sz":"20"},"pPr":{},"in_table":false},)"
      R"({"text":"框二","style":null,"rpr":{},"pPr":{},"in_table":false},)"
      R"({"text":"下一段","style":null,"rpr":{},"pPr":{},"in_table":false}])");
}

TEST(RecordsTest, RecordsFollowDocumentOrder) {
  // The digits number the paragraphs in the order they stand in the XML, across a content control
  // and two table cells, so the text of record i must be i + 1.
  XmlDocument doc =
      body(R"(<w:p><w:r><w:t>1</w:t></w:r></w:p>)"
           R"(<w:sdt><w:sdtContent><w:p><w:r><w:t>2</w:t></w:r></w:p></w:sdtContent></w:sdt>)"
           R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc>)"
           R"(<w:tc><w:p><w:r><w:t>4</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
           R"(<w:p><w:r><w:t>5</w:t></w:r></w:p><w:sectPr/>)");
  std::vector<ParagraphRecord> recs = paragraphs(doc.root());
  // A separate search for w:p over the same tree. Record i has to belong to node i here, which
  // lets callers pair the two lists by index.
  std::vector<pugi::xml_node> ps = descendants(doc.root(), WR + "p");
  ASSERT_EQ(recs.size(), ps.size());
  for (std::size_t i = 0; i < recs.size(); ++i) {
    EXPECT_EQ(recs[i].text, std::to_string(i + 1));
    // One text element per paragraph is enough for this comparison, since each fragment above has
    // exactly one w:t.
    EXPECT_EQ(recs[i].text, text_of(first_descendant(ps[i], WR + "t")));
  }
  // The walk leaves the tree as it was.
  EXPECT_EQ(to_json(paragraphs(doc.root())), to_json(recs));
}

TEST(RecordsTest, DeepNestingIsWalkedWithoutRecursion) {
  // Three elements per level make 300000 nested elements, far more than a walk with one call frame
  // per level could count on having stack for.
  const int depth = 100000;
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<w:tbl><w:tr><w:tc>";
  xml += "<w:p><w:r><w:t>深</w:t></w:r></w:p>";
  for (int i = 0; i < depth; ++i) xml += "</w:tc></w:tr></w:tbl>";
  // This paragraph follows the closing tags of all the tables. It must come out as not in a table,
  // so whatever tracks table nesting has to be back at its start after 100000 levels.
  xml += "<w:p/>";
  XmlDocument doc = body(xml);
  std::vector<ParagraphRecord> recs = paragraphs(doc.root());
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].text, "深");
  EXPECT_TRUE(recs[0].in_table);
  EXPECT_FALSE(recs[1].in_table);
  // The table walk has to manage the same depth, and nested tables count one by one.
  EXPECT_EQ(tables(doc.root()).size(), static_cast<std::size_t>(depth));
}

TEST(RecordsTest, NestedParagraphsShareRunsAndText) {
  // Paragraphs nested in runs of paragraphs (text boxes in text boxes):
  // each record holds the text of all paragraphs inside it, and each takes
  // the first picture-free run inside itself.
  const int depth = 3000;
  std::string xml;
  // Each level opens a paragraph whose run holds a drawing and one "x". The innermost paragraph,
  // added after the loop, has a run with a size but no text.
  for (int i = 0; i < depth; ++i) xml += "<w:p><w:r><w:drawing/><w:t>x</w:t>";
  xml += "<w:p><w:r><w:rPr><w:sz w:val=\"7\"/></w:rPr></w:r></w:p>";
  for (int i = 0; i < depth; ++i) xml += "</w:r></w:p>";
  XmlDocument doc = body(xml);
  std::vector<ParagraphRecord> recs = paragraphs(doc.root());
  ASSERT_EQ(recs.size(), static_cast<std::size_t>(depth + 1));
  for (int i = 0; i <= depth; ++i) {
    // Records come outermost first, and record i contains the levels from i inwards: record 0 has
    // 3000 letters, record 2999 has one and record 3000 none. ASSERT stops at the first mismatch
    // instead of reporting thousands.
    ASSERT_EQ(recs[i].text.size(), static_cast<std::size_t>(depth - i)) << i;
    // Each outer run has a drawing as its child, so all of them are passed over and each record
    // ends at the innermost run.
    ASSERT_EQ(to_json(recs[i].rpr).dump(), R"({"sz":"7"})") << i;
  }
  // Text that nesting repeats beyond the bound is refused.
  EXPECT_THROW(paragraphs(doc.root(), 1000000), DocumentTooLarge);
  // The records together hold 3000 + 2999 + ... + 1 = 4501500 letters. That is above the first
  // bound and below this one, although the document itself holds only 3000.
  EXPECT_NO_THROW(paragraphs(doc.root(), 5000000));
}

TEST(RecordsTest, NoParagraphs) {
  XmlDocument doc = body("");
  // An empty body and a null root both give an empty list and no error.
  EXPECT_TRUE(paragraphs(doc.root()).empty());
  EXPECT_TRUE(paragraphs(pugi::xml_node()).empty());
  // Only elements strictly below the root are walked.
  XmlDocument lone = element("w:p", "<w:r><w:t>x</w:t></w:r>");
  // The root here is the w:p itself, which body() could not produce; the list stays empty although
  // the paragraph has text.
  EXPECT_TRUE(paragraphs(lone.root()).empty());
}

// --- margins and tables --------------------------------------------------------

TEST(RecordsTest, Margins) {
  // Unlike fonts, an absent margin leaves its key out instead of giving null, while an empty
  // attribute is kept as "". Keys follow a fixed order that starts with top and bottom, whatever
  // the order of the attributes. Values stay strings.
  const JsonCase cases[] = {
      {"<w:p/>", "{}"},
      {"<w:sectPr/>", "{}"},
      {R"(<w:sectPr><w:pgMar w:top="1440"/></w:sectPr>)", R"({"top":"1440"})"},
      {R"(<w:sectPr><w:pgMar w:top=""/></w:sectPr>)", R"({"top":""})"},
      {R"(<w:sectPr><w:pgMar w:gutter="0" w:footer="992" w:header="851" w:right="1800" )"
       R"(w:left="1800" w:bottom="1440" w:top="1440"/></w:sectPr>)",
       R"({"top":"1440","bottom":"1440","left":"1800","right":"1800","header":"851",)"
       R"("footer":"992","gutter":"0"})"},
      // Two sections: the first one's properties sit in its last paragraph.
      {R"(<w:p><w:pPr><w:sectPr><w:pgMar w:top="1000" w:left="1100"/></w:sectPr></w:pPr></w:p>)"
       R"(<w:p/><w:sectPr><w:pgMar w:top="2000"/></w:sectPr>)",
       R"({"top":"1000","left":"1100"})"},
      // The first w:sectPr decides even without w:pgMar.
      {R"(<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:sectPr><w:pgMar w:top="2000"/></w:sectPr>)",
       "{}"},
      // Attributes of another namespace are not margins.
      {R"(<w:sectPr><w:pgMar top="5" w:bottom="6"/></w:sectPr>)", R"({"bottom":"6"})"},
  };
  for (const JsonCase& c : cases) {
    // The search for the section takes the first w:sectPr in document order at any depth, which is
    // why one inside a paragraph comes before the one at the end of the body.
    XmlDocument doc = body(c.xml);
    EXPECT_EQ(to_json(margins(doc.root())).dump(), c.json) << c.xml;
  }
}

TEST(RecordsTest, TableBorders) {
  // Six tables, with the third nested in a cell of the second. The last two have border elements
  // in places that do not count: w:tblBorders outside w:tblPr, and a w:top that is not a direct
  // child of w:tblBorders.
  XmlDocument doc = body(
      R"(<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>)"
      R"(<w:tbl><w:tblPr><w:tblBorders>)"
      R"(<w:insideV w:val="single"/><w:insideH w:val="dashed"/><w:right w:val=""/>)"
      R"(<w:bottom w:val="nil"/><w:left w:val="none"/><w:top w:val="single" w:sz="12"/>)"
      R"(</w:tblBorders></w:tblPr><w:tr><w:tc>)"
      R"(<w:tbl><w:tblPr><w:tblBorders><w:top/><w:bottom w:val="double"/></w:tblBorders></w:tblPr>)"
      R"(</w:tbl>)"
      R"(</w:tc></w:tr></w:tbl>)"
      R"(<w:tbl><w:tblPr/></w:tbl>)"
      R"(<w:tbl><w:tblBorders><w:top w:val="single"/></w:tblBorders></w:tbl>)"
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="a"/><w:tblBorders><w:x><w:top w:val="single"/>)"
      R"(</w:x><w:start w:val="single"/></w:tblBorders></w:tblPr></w:tbl>)");
  // One entry per table in document order, the nested one after the table that holds it. Sides
  // whose value is missing, empty, "nil" or "none" are left out, so an entry without visible
  // borders is {}. The line width w:sz is not reported.
  EXPECT_EQ(to_json(tables(doc.root())).dump(),
            R"([{},{"top":"single","insideH":"dashed","insideV":"single"},{"bottom":"double"},)"
            R"({},{},{}])");
  XmlDocument none = body("<w:p/>");
  EXPECT_TRUE(tables(none.root()).empty());
}

// --- styles ---------------------------------------------------------------------

TEST(RecordsTest, StyleMap) {
  XmlDocument doc = parse_xml(dvn::testing::styles_xml(
      R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="21"/></w:rPr></w:rPrDefault></w:docDefaults>)"
      R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/>)"
      R"(<w:basedOn w:val="a"/><w:pPr><w:jc w:val="center"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/></w:rPr></w:style>)"
      R"(<w:style w:type="character" w:styleId="a0"/>)"
      R"(<w:style w:type="paragraph"><w:basedOn/></w:style>)"
      R"(<w:style w:type="table" w:styleId="t"><w:name/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="标题 1 二"/></w:style>)"
      R"(<w:latentStyles><w:lsdException w:name="x"/></w:latentStyles>)"));
  // Five w:style elements become four entries, because two share the id "1". The later one takes
  // over the earlier one's position and replaces it as a whole: the font, bold, alignment and base
  // of the first are gone, not merged.
  StyleMap map = style_map_from(doc.root());
  // A missing name falls back to the id, as for "a0", or to "" when there is no id either. A
  // w:name without w:val gives null instead. The entry without an id has a null key, which JSON
  // can only show as the text "null".
  EXPECT_EQ(to_json(map).dump(), R"({"1":{"name":"标题 1 二","basedOn":null,"rPr":{},"pPr":{}},)"
                                 R"("a0":{"name":"a0","basedOn":null,"rPr":{},"pPr":{}},)"
                                 R"("null":{"name":"","basedOn":null,"rPr":{},"pPr":{}},)"
                                 R"("t":{"name":null,"basedOn":null,"rPr":{},"pPr":{}}})");
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map.items()[0].first, std::optional<std::string>("1"));
  EXPECT_EQ(map.items()[2].first, std::nullopt);
  ASSERT_NE(map.find("a0"), nullptr);
  EXPECT_EQ(map.find("a0")->name, std::optional<std::string>("a0"));
  EXPECT_EQ(map.find("missing"), nullptr);
  EXPECT_EQ(map.find("null"), nullptr);  // the null key is no text
  ASSERT_NE(map.find_null(), nullptr);
  EXPECT_EQ(map.find_null()->name, std::optional<std::string>(""));

  // find_style gives the first of two styles with one id.
  pugi::xml_node first = find_style(doc.root(), "1");
  ASSERT_TRUE(first);
  // The first style is still intact in the tree. Looking up id "1" here gives "heading 1", while
  // the map built from the same tree gives the name of the second.
  EXPECT_EQ(to_json(style_entry(first)).dump(),
            R"({"name":"heading 1","basedOn":"a","rPr":{"ascii":null,"eastAsia":"黑体",)"
            R"("hAnsi":null,"bold":true},"pPr":{"jc":"center"}})");
  EXPECT_FALSE(find_style(doc.root(), "2"));
  EXPECT_FALSE(find_style(doc.root(), ""));  // a style without id matches nothing
  EXPECT_TRUE(find_style(doc.root(), "t"));
  EXPECT_FALSE(find_style(pugi::xml_node(), "1"));
  EXPECT_TRUE(style_map_from(pugi::xml_node()).empty());
}

TEST(RecordsTest, StyleMapReplacesInPlace) {
  StyleMap map;
  StyleEntry a;
  a.name = "A";
  StyleEntry b;
  b.name = "B";
  // Five insertions make three entries. The null key behaves like any other: its second insertion
  // replaces the first and keeps index 1, and "x" stays at index 0 with the new value.
  map.insert_or_assign(std::string("x"), a);
  map.insert_or_assign(std::nullopt, a);
  map.insert_or_assign(std::string("y"), a);
  map.insert_or_assign(std::string("x"), b);
  map.insert_or_assign(std::nullopt, b);
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.items()[0].first, std::optional<std::string>("x"));
  EXPECT_EQ(map.items()[0].second.name, std::optional<std::string>("B"));
  EXPECT_EQ(map.items()[1].first, std::nullopt);
  EXPECT_EQ(map.find_null()->name, std::optional<std::string>("B"));
  // The entry that was not inserted again keeps its value, so a replacement touches only its own
  // key.
  EXPECT_EQ(map.find("y")->name, std::optional<std::string>("A"));
}

// The default paragraph style is the one the map holds when asked: a style
// taken in or replaced after an asking counts at the next.
TEST(RecordsTest, TheDefaultParagraphStyleFollowsTheMapsChanges) {
  StyleMap map;
  // An empty map answers with an empty id and not with an error.
  EXPECT_EQ(map.default_paragraph_style(), "");
  StyleEntry normal;
  normal.name = "Normal";
  map.insert_or_assign("n", normal);
  // No style is marked as the default yet, so the one named "Normal" is taken.
  EXPECT_EQ(map.default_paragraph_style(), "n");
  EXPECT_EQ(map.paragraph_style_of(std::nullopt), "n");
  StyleEntry marked;
  marked.default_paragraph = true;
  map.insert_or_assign("d", marked);
  // A marked style wins over the name "Normal" even though it came in later.
  EXPECT_EQ(map.default_paragraph_style(), "d");
  // The entry stays in the map under "d" but loses its mark. An answer remembered from the
  // question before would now be wrong, and the choice returns to "n".
  map.insert_or_assign("d", StyleEntry{});
  EXPECT_EQ(map.paragraph_style_of(std::nullopt), "n");
}

// A based-on chain holds each style once, nearest first, and ends where it
// would meet a style again: in a short loop and in a long one (a hostile
// chain, looked up beyond its first styles by another means).
TEST(RecordsTest, ABasedOnChainEndsBeforeItMeetsAStyleAgain) {
  for (const int length : {3, 40}) {
    SCOPED_TRACE(length);
    StyleMap styles;
    for (int i = 0; i < length; ++i) {
      StyleEntry e;
      e.name = "s" + std::to_string(i);
      // The last style is based on the third: a loop of the chain's tail.
      e.basedOn = "s" + std::to_string(i + 1 < length ? i + 1 : 2);
      // With 3 styles the last is s2, which is thus based on itself; with 40 styles, s39 leads
      // back to s2. In both cases s0 and s1 lie outside the loop.
      styles.insert_or_assign("s" + std::to_string(i), e);
    }
    // Starting at s0, the chain runs through all the styles once. It includes the starting style
    // itself, at index 0.
    const std::vector<const StyleEntry*> chain = based_on_chain(styles, "s0");
    ASSERT_EQ(chain.size(), static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
      EXPECT_EQ(chain[static_cast<std::size_t>(i)]->name, "s" + std::to_string(i));
    // From s2 the two styles before the loop are not reached, which leaves 1 of 3 and 38 of 40.
    EXPECT_EQ(based_on_chain(styles, "s2").size(), static_cast<std::size_t>(length - 2));
  }
}

}  // namespace
}  // namespace dvn::docxutils
