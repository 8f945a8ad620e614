/*
 * Compares scan_document, which fills one DocumentScan from a tree, with the functions that each
 * work out a single part of it from the same root. The first test sends a table of small bodies
 * through both and expects equal results field by field; the functions serve as the reference, so
 * no expected values are written out. The second test nests tables very deeply and checks the scan
 * alone, against counts known from how the body is built.
 */
#include "dvn/core/headings_fix/document_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/body_flow.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/regions.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

// `body` is the inside of w:body; the test adds the enclosing w:document and w:body before
// parsing.
struct ScanCase {
  const char* name;
  const char* body;
};

// Trees where a paragraph's text, field, picture, table or section lies
// below other paragraphs, tables or revision records, so that one walk
// must credit it to each element above it, and to none beside it.
const ScanCase kCases[] = {
    {"plain", "<w:p><w:r><w:t>一</w:t><w:t>二</w:t></w:r></w:p><w:p/><w:sectPr/>"},
    {"text box in a paragraph",
     "<w:p><w:r><w:t>外</w:t><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp>"
     "<wps:txbx><w:txbxContent><w:p><w:r><w:t>框</w:t></w:r></w:p>"
     "<w:p><w:r><w:instrText> toc \\o </w:instrText></w:r></w:p>"
     "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
     "</w:drawing><w:t>尾</w:t></w:r></w:p><w:p><w:r><w:t>后</w:t></w:r></w:p>"},
    {"nested tables",
     "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p><w:tbl><w:tr><w:tc>"
     "<w:p><w:r><w:pict><v:shape/></w:pict></w:r></w:p></w:tc></w:tr></w:tbl>"
     "<w:p/></w:tc></w:tr></w:tbl><w:p><w:r><w:t>表后</w:t></w:r></w:p>"},
    {"pictures of every kind",
     "<w:p><w:r><v:imagedata/></w:r></w:p><w:p><w:r><w:shape/></w:r></w:p>"
     "<w:p><w:r><imagedata/></w:r></w:p><w:p><w:r><w:t>无图</w:t></w:r></w:p>"},
    {"fields",
     "<w:p><w:r><w:instrText>PAGEREF _Toc1 \\h</w:instrText></w:r></w:p>"
     "<w:p><w:r><w:instrText>PAGE</w:instrText></w:r></w:p>"
     "<w:p><w:fldSimple w:instr=\"TOC\"/></w:p>"},
    {"sections and revisions",
     "<w:p><w:pPr><w:sectPr><w:sectPrChange><w:sectPr/></w:sectPrChange></w:sectPr>"
     "<w:pPrChange><w:pPr><w:sectPr/></w:pPr></w:pPrChange></w:pPr></w:p>"
     "<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:sectPr/>"},
};

// The paragraphs of image_paragraphs below no other w:p, in document order.
std::vector<pugi::xml_node> outer_image_paragraphs(pugi::xml_node root) {
  // The set only answers membership. The order of the result comes from document_paragraphs, and
  // it matters because the test compares vectors.
  const NodeSet images = image_paragraphs(root);
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node p : document_paragraphs(root)) {
    bool outer = true;
    // Starts at the parent, so p does not count as lying below itself. In the nested-tables case
    // the paragraph with w:pict has only cells, rows, tables and the body above it: 甲 is a sibling
    // of the inner table, not an ancestor, so `outer` stays true.
    for (pugi::xml_node a = p.parent(); a && a != root; a = a.parent()) {
      if (docxutils::is(a, docxutils::WR + "p")) outer = false;
    }
    if (outer && images.contains(p)) out.push_back(p);
  }
  return out;
}

TEST(ScanDocument, AgreesWithEachStageOwnWalk) {
  for (const ScanCase& c : kCases) {
    for (const char* prefix : {"w", "ns3"}) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument doc = parse_fragment(
          std::string("<w:document><w:body>") + c.body + "</w:body></w:document>", prefix);
      const pugi::xml_node root = doc.root();
      const DocumentScan scan = scan_document(root);
      const std::vector<pugi::xml_node> paras = document_paragraphs(root);
      // A failure here must end the test: the loop below uses one index for paras, texts and
      // toc_field, which run in parallel.
      ASSERT_EQ(scan.paras, paras);
      ASSERT_EQ(scan.texts.size(), paras.size());
      ASSERT_EQ(scan.toc_field.size(), paras.size());
      for (std::size_t i = 0; i < paras.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scan.texts[i], paragraph_text(paras[i]));
        EXPECT_EQ(scan.toc_field[i], para_has_toc_field(paras[i]));
      }
      EXPECT_EQ(scan.image_ps, image_paragraphs(root));
      EXPECT_EQ(scan.outer_image_ps, outer_image_paragraphs(root));
      EXPECT_EQ(scan.tbl_ps, table_paragraphs(root));
      EXPECT_EQ(scan.sections, sections(root));
    }
  }
}

TEST(ScanDocument, DeepNestingNeedsNoRecursion) {
  std::string body;
  constexpr int kDepth = 3000;
  // The cell stays open, so the next table lands inside it, after its paragraph. With 3000 passes
  // of three elements, the innermost cell lies 9000 levels below the body.
  for (int i = 0; i < kDepth; ++i) body += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p>";
  for (int i = 0; i < kDepth; ++i) body += "</w:tc></w:tr></w:tbl>";
  const XmlDocument doc =
      parse_fragment("<w:document><w:body>" + body + "<w:p/></w:body></w:document>");
  const DocumentScan scan = scan_document(doc.root());
  // One paragraph per table plus the empty one after them: 3001, of which 3000 lie in tables.
  ASSERT_EQ(scan.paras.size(), static_cast<std::size_t>(kDepth + 1));
  EXPECT_EQ(scan.tbl_ps.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(scan.texts.front(), "x");
  EXPECT_EQ(scan.texts.back(), "");
}

}  // namespace
}  // namespace dvn::headings_fix
