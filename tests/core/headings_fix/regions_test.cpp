/*
 * Checks that paragraph numbers mean the same to this code as to the diagnosis records, and which
 * numbers fall in the thesis body. Regions holds the two bounds, either of which may be missing,
 * and the set of table paragraphs. The bounds are positions in the list from document_paragraphs,
 * so a walk that skipped or repeated a paragraph would shift each later number.
 */
#include "dvn/core/headings_fix/regions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

// Paragraphs at the body's level, in nested tables, in a content control
// and in text boxes (DrawingML with its VML fallback, which repeats it).
const char* kDocument =
    "<w:document><w:body>"
    "<w:p><w:r><w:t>封面</w:t></w:r></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>外</w:t></w:r></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>内</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p/></w:tc></w:tr></w:tbl>"
    "<w:sdt><w:sdtContent><w:p><w:r><w:t>控件</w:t></w:r></w:p></w:sdtContent></w:sdt>"
    "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor>"
    "<a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>"
    "<w:p><w:r><w:t>框</w:t></w:r></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>框中表</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
    "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>"
    "<w:p><w:r><w:t>框</w:t></w:r></w:p>"
    "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>"
    "</w:r></w:p>"
    "<w:p><w:r><w:t>正文</w:t></w:r></w:p>"
    "<w:sectPr/></w:body></w:document>";

// The ten paragraphs are the cover, three in the nested tables, the content control, the one
// holding the text box, two in its DrawingML form, one in the VML fallback and the last. The
// fallback's copy counts too. Four lie in tables: 外, 内, the empty one after the inner table, and
// 框中表.
TEST(ParagraphIndex, CountsAsTheDiagnosisRecords) {
  // Elements must be found by namespace, so a document that binds another prefix has to give the
  // same counts.
  for (const char* prefix : {"w", "ns3"}) {
    SCOPED_TRACE(prefix);
    const XmlDocument doc = parse_fragment(kDocument, prefix);
    const std::vector<pugi::xml_node> paras = document_paragraphs(doc.root());
    const std::vector<docxutils::ParagraphRecord> records = docxutils::paragraphs(doc.root());
    const docxutils::NodeSet in_tables = table_paragraphs(doc.root());
    // Must stop the test on a mismatch, since the loop reads records at the indexes of paras.
    ASSERT_EQ(paras.size(), records.size());
    ASSERT_EQ(paras.size(), 10U);
    std::size_t tables = 0;
    for (std::size_t i = 0; i < paras.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(docxutils::is(paras[i], docxutils::WR + "p"));
      EXPECT_EQ(in_tables.contains(paras[i]), records[i].in_table);
      tables += records[i].in_table;
    }
    // The loop only asks about known paragraphs; equal sizes also rule out set members that are
    // not among them.
    EXPECT_EQ(in_tables.size(), tables);
    EXPECT_EQ(tables, 4U);
  }
}

TEST(ParagraphIndex, DeeplyNestedTablesCountEachParagraphOnce) {
  std::string body;
  // Each level puts three elements inside the last, so the innermost paragraph sits 9000 elements
  // deep and inside 3000 tables, yet counts once. The paragraph after the tables adds the one in
  // kDepth + 1.
  constexpr int kDepth = 3000;
  for (int i = 0; i < kDepth; ++i) body += "<w:tbl><w:tr><w:tc><w:p/>";
  for (int i = 0; i < kDepth; ++i) body += "</w:tc></w:tr></w:tbl>";
  const XmlDocument doc =
      parse_fragment("<w:document><w:body>" + body + "<w:p/></w:body></w:document>");
  EXPECT_EQ(table_paragraphs(doc.root()).size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(document_paragraphs(doc.root()).size(), static_cast<std::size_t>(kDepth + 1));
}

TEST(Regions, TheBodyLiesBetweenTheFirstChapterAndTheReferences) {
  struct Case {
    std::optional<std::size_t> first_chap;
    std::optional<std::size_t> ref_start;
    std::vector<bool> expected;  // indexes 0 to 5
  };
  // Both bounds are exclusive: a chapter at 2 and references at 5 leave 3 and 4, and 0 with 1
  // leaves nothing. Without references the body runs to the end; without a first chapter there is
  // no body at all.
  const Case cases[] = {
      {2, 5, {false, false, false, true, true, false}},
      {2, std::nullopt, {false, false, false, true, true, true}},
      {std::nullopt, 3, {false, false, false, false, false, false}},
      {std::nullopt, std::nullopt, {false, false, false, false, false, false}},
      {4, 1, {false, false, false, false, false, false}},  // references before the chapter
      {0, 1, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.first_chap.value_or(99) << "/" << c.ref_start.value_or(99));
    Regions r;
    r.first_chap = c.first_chap;
    r.ref_start = c.ref_start;
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(r.in_body(i), c.expected[i]) << i;
  }
}

// One overload walks the tree, the other takes paragraphs already gathered; both must give the
// same nodes and numbers.
TEST(Regions, BodyTextParagraphsReadTheKnownParagraphsAsTheTree) {
  const XmlDocument doc = parse_fragment(kDocument);
  Regions r;
  // Bounds 0 and 9 leave indexes 1 to 8 between them, so the paragraphs in tables and text boxes
  // are put to both overloads.
  r.first_chap = 0;
  r.ref_start = 9;
  r.tbl_ps = table_paragraphs(doc.root());
  const std::vector<IndexedParagraph> searched = body_text_paragraphs(doc.root(), r);
  const std::vector<pugi::xml_node> paras = document_paragraphs(doc.root());
  const std::vector<IndexedParagraph> known = body_text_paragraphs(paras, r);
  ASSERT_EQ(known.size(), searched.size());
  // Two empty lists would agree without proving anything.
  ASSERT_FALSE(known.empty());
  for (std::size_t i = 0; i < known.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(known[i].index, searched[i].index);
    EXPECT_EQ(known[i].p, searched[i].p);
    // The index counts in the whole document list, not in the filtered result.
    EXPECT_EQ(known[i].p, paras[known[i].index]);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
