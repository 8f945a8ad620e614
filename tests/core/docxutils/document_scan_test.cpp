#include "dvn/core/docxutils/document_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/regions.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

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
    {"styles, numbering and equations",
     "<w:p><w:pPr><w:pStyle w:val=\"1\"/><w:numPr><w:ilvl w:val=\"0\"/></w:numPr></w:pPr>"
     "<w:r><w:t>引言</w:t></w:r></w:p>"
     "<w:p><w:pPr><w:pStyle/></w:pPr><w:r><w:pPr><w:numPr/></w:pPr></w:r></w:p>"
     "<w:p><m:oMathPara "
     "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"><m:oMath><m:r><m:t>x</"
     "m:t></m:r></m:oMath></m:oMathPara>"
     "<w:r><w:t>（2-1）</w:t></w:r></w:p>"
     "<w:p><w:r><w:t>设</w:t></w:r><m:oMath "
     "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"><m:r><m:t>y</m:t></"
     "m:r></m:oMath></w:p>"
     "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>"},
    {"sections and revisions",
     "<w:p><w:pPr><w:sectPr><w:sectPrChange><w:sectPr/></w:sectPrChange></w:sectPr>"
     "<w:pPrChange><w:pPr><w:sectPr/></w:pPr></w:pPrChange></w:pPr></w:p>"
     "<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:sectPr/>"},
    {"a field nested in another field's code",
     "<w:p><w:r><w:t xml:space=\"preserve\">图 </w:t></w:r>"
     "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>QUOTE</w:instrText></w:r>"
     "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>STYLEREF 1</w:instrText>"
     "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>一</w:t></w:r>"
     "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
     "</w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
     "<w:r><w:t>.1 标题</w:t></w:r></w:p>"
     // A field that the paragraph leaves open hides nothing.
     "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:t>悬空</w:t></w:r></w:p>"},
};

// The paragraphs of image_paragraphs below no other w:p, in document order.
std::vector<pugi::xml_node> outer_image_paragraphs(pugi::xml_node root) {
  const docxutils::NodeSet images = docxutils::image_paragraphs(root);
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node p : document_paragraphs(root)) {
    bool outer = true;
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
      const docxutils::DocumentScan scan = docxutils::scan_document(root);
      const std::vector<pugi::xml_node> paras = document_paragraphs(root);
      ASSERT_EQ(scan.paras, paras);
      ASSERT_EQ(scan.facts.size(), paras.size());
      const std::vector<docxutils::ParagraphRecord> records = docxutils::paragraphs(root);
      for (std::size_t i = 0; i < paras.size(); ++i) {
        SCOPED_TRACE(i);
        const docxutils::ParagraphScan& f = scan.facts[i];
        EXPECT_EQ(f.text, paragraph_text(paras[i]));
        EXPECT_EQ(f.text, records[i].text);
        EXPECT_EQ(f.style, cur_style_id(paras[i]));
        EXPECT_EQ(f.in_table, records[i].in_table);
        EXPECT_EQ(f.toc_field, para_has_toc_field(paras[i]));
        EXPECT_EQ(f.picture, docxutils::has_image(paras[i]));
        EXPECT_EQ(f.body_level, paras[i].parent().parent() == root);
      }
      std::vector<pugi::xml_node> flow;
      for (const docxutils::FlowItem& item : scan.flow) {
        flow.push_back(item.element);
        if (item.kind == docxutils::FlowKind::p) {
          EXPECT_EQ(scan.paras[item.paragraph], item.element);
        }
      }
      std::vector<pugi::xml_node> entries;
      for (const docxutils::FlowEntry& e : docxutils::body_flow(root)) entries.push_back(e.element);
      EXPECT_EQ(flow, entries);
      EXPECT_EQ(scan.image_ps, docxutils::image_paragraphs(root));
      EXPECT_EQ(scan.outer_image_ps, outer_image_paragraphs(root));
      EXPECT_EQ(scan.tbl_ps, table_paragraphs(root));
      EXPECT_EQ(scan.sections, sections(root));
    }
  }
}

// What a reader sees of a field is its result: the text that LibreOffice
// writes for a field nested in another field's code is none of it.
TEST(ScanDocument, AFieldsCodeIsNoText) {
  for (const ScanCase& c : kCases) {
    if (std::string(c.name) != "a field nested in another field's code") continue;
    const XmlDocument doc =
        parse_fragment(std::string("<w:document><w:body>") + c.body + "</w:body></w:document>");
    const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
    ASSERT_EQ(scan.facts.size(), 2u);
    EXPECT_EQ(scan.facts[0].text, "图 1.1 标题");
    EXPECT_EQ(scan.facts[1].text, "悬空");
  }
}

TEST(ScanDocument, DeepNestingNeedsNoRecursion) {
  std::string body;
  constexpr int kDepth = 3000;
  for (int i = 0; i < kDepth; ++i) body += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p>";
  for (int i = 0; i < kDepth; ++i) body += "</w:tc></w:tr></w:tbl>";
  const XmlDocument doc =
      parse_fragment("<w:document><w:body>" + body + "<w:p/></w:body></w:document>");
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  ASSERT_EQ(scan.paras.size(), static_cast<std::size_t>(kDepth + 1));
  EXPECT_EQ(scan.tbl_ps.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(scan.facts.front().text, "x");
  EXPECT_EQ(scan.facts.back().text, "");
}

// What the records do not tell: the text boxes, the list numbering of the
// paragraph's own properties and the kind of its equations.
TEST(ScanDocument, TextBoxesNumberingAndEquations) {
  const XmlDocument doc = parse_fragment(std::string("<w:document><w:body>") + kCases[1].body +
                                         kCases[5].body + "</w:body></w:document>");
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  ASSERT_EQ(scan.facts.size(), 9U);
  std::vector<bool> box;
  for (const docxutils::ParagraphScan& f : scan.facts) box.push_back(f.in_text_box);
  EXPECT_EQ(box, (std::vector<bool>{false, true, true, false, false, false, false, false, false}));
  EXPECT_TRUE(scan.facts[0].holds_text_box);
  EXPECT_EQ(scan.facts[0].own_text, "外尾");
  EXPECT_EQ(scan.facts[0].text, "外框尾");
  EXPECT_FALSE(scan.facts[1].holds_text_box);
  EXPECT_TRUE(scan.facts[4].numbered);
  EXPECT_FALSE(scan.facts[5].numbered);  // a w:numPr of a run is none of the paragraph's
  EXPECT_FALSE(scan.facts[5].style);     // a w:pStyle without w:val names no style
  using docxutils::MathKind;
  EXPECT_EQ(scan.facts[4].math, MathKind::none);
  EXPECT_EQ(scan.facts[6].math, MathKind::display);
  EXPECT_EQ(scan.facts[7].math, MathKind::inline_math);
  EXPECT_FALSE(scan.facts[8].body_level);
}

}  // namespace
}  // namespace dvn::headings_fix
