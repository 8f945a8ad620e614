/*
 * Checks that the single walk of scan_document reports the same paragraphs, facts, body flow,
 * picture and table sets and sections as the separate readers, which serve as the reference on the
 * same parsed tree. The small trees in kCases are shared: one test runs them all under each
 * namespace prefix, another picks a case by its name, and the last joins two by their index, so
 * both names and order matter there. The other tests build their own trees, for contents field
 * codes and for very deep nesting. Facts are addressed by paragraph number in document order, so a
 * paragraph added to a shared case shifts the numbers that the last test uses.
 */
#include "dvn/core/docxutils/document_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;

// One tree for the scan: `body` is the content of w:body, without the wrapper that each test puts
// round it.
struct ScanCase {
  // Shown in the trace of a failure, and also the key by which AFieldsCodeIsNoText finds its case;
  // a new name must be set there too, as that loop passes over all other names.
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

// Every w:p below `root`, in document order.
std::vector<pugi::xml_node> all_paragraphs(pugi::xml_node root) {
  // Takes in paragraphs inside tables and text boxes, so the positions match those of scan.paras
  // and of the records.
  return docxutils::descendants(root, docxutils::WR + "p");
}

// Whether a w:instrText below `p` holds a contents field code.
bool holds_toc_field(pugi::xml_node p) {
  // Searches the whole subtree, so a paragraph is credited with a field in its text box: in the
  // text box case the outer paragraph counts because of the ` toc \o ` two paragraphs further on.
  // The w:instr attribute of a w:fldSimple is not looked at.
  for (pugi::xml_node code : docxutils::descendants(p, docxutils::WR + "instrText")) {
    if (docxutils::holds_toc_field_code(docxutils::text_of(code))) return true;
  }
  return false;
}

// The paragraphs of image_paragraphs below no other w:p, in document order.
std::vector<pugi::xml_node> outer_image_paragraphs(pugi::xml_node root) {
  // The set only answers whether a paragraph has a picture; the order of the result comes from the
  // loop over all paragraphs.
  const docxutils::NodeSet images = docxutils::image_paragraphs(root);
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node p : all_paragraphs(root)) {
    bool outer = true;
    // Climbs through all ancestors and not just the parent, since runs, drawings and text box
    // elements lie between an inner paragraph and the outer one.
    for (pugi::xml_node a = p.parent(); a && a != root; a = a.parent()) {
      if (docxutils::is(a, docxutils::WR + "p")) outer = false;
    }
    if (outer && images.contains(p)) out.push_back(p);
  }
  return out;
}

TEST(ScanDocument, AgreesWithEachStageOwnWalk) {
  for (const ScanCase& c : kCases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      // Scan and readers work on this one tree, because nodes compare by identity: equal content
      // from a second parse would not be equal here.
      const XmlDocument doc = parse_fragment(
          std::string("<w:document><w:body>") + c.body + "</w:body></w:document>", prefix);
      const pugi::xml_node root = doc.root();
      const docxutils::DocumentScan scan = docxutils::scan_document(root);
      const std::vector<pugi::xml_node> paras = all_paragraphs(root);
      // Must stop the test on a difference, since one index below serves `paras`, `facts` and
      // `records` alike.
      ASSERT_EQ(scan.paras, paras);
      ASSERT_EQ(scan.facts.size(), paras.size());
      const std::vector<docxutils::ParagraphRecord> records = docxutils::paragraphs(root);
      for (std::size_t i = 0; i < paras.size(); ++i) {
        SCOPED_TRACE(i);
        const docxutils::ParagraphScan& f = scan.facts[i];
        // The text is held against two readers, the one for headings and the one for records, so
        // the three must agree on text boxes, fields and revisions.
        EXPECT_EQ(f.text, paragraph_text(paras[i]));
        EXPECT_EQ(f.text, records[i].text);
        EXPECT_EQ(f.style, cur_style_id(paras[i]));
        EXPECT_EQ(f.in_table, records[i].in_table);
        EXPECT_EQ(f.toc_field, holds_toc_field(paras[i]));
        EXPECT_EQ(f.picture, docxutils::has_image(paras[i]));
        // At body level means that the parent is w:body itself, whose parent is the root. A
        // paragraph in a table cell or in w:sdtContent has other elements between and does not
        // count.
        EXPECT_EQ(f.body_level, paras[i].parent().parent() == root);
      }
      std::vector<pugi::xml_node> flow;
      for (const docxutils::FlowItem& item : scan.flow) {
        flow.push_back(item.element);
        // `paragraph` is an index into scan.paras, checked just for items of kind p; the other
        // kinds are compared by their element alone.
        if (item.kind == docxutils::FlowKind::p) {
          EXPECT_EQ(scan.paras[item.paragraph], item.element);
        }
      }
      std::vector<pugi::xml_node> entries;
      for (const docxutils::FlowEntry& e : docxutils::body_flow(root)) entries.push_back(e.element);
      EXPECT_EQ(flow, entries);
      EXPECT_EQ(scan.image_ps, docxutils::image_paragraphs(root));
      EXPECT_EQ(scan.outer_image_ps, outer_image_paragraphs(root));
      std::size_t in_tables = 0;
      // Membership is checked paragraph by paragraph and then the size is compared with the count.
      // Together they show that the set holds the paragraphs in tables and nothing else; the first
      // check alone would miss a surplus node.
      for (std::size_t i = 0; i < paras.size(); ++i) {
        EXPECT_EQ(scan.tbl_ps.contains(paras[i]), records[i].in_table) << i;
        in_tables += records[i].in_table ? 1 : 0;
      }
      EXPECT_EQ(scan.tbl_ps.size(), in_tables);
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
    // The outer field opens after "图 " and its code lasts until its own separator. The inner
    // field, with its result "一", lies before that separator and is dropped. Then come the outer
    // result "1" and the plain text ".1 标题", which give "图 1.1 标题".
    EXPECT_EQ(scan.facts[0].text, "图 1.1 标题");
    EXPECT_EQ(scan.facts[1].text, "悬空");
  }
}

// A contents field is told by the code of a w:instrText alone: the TOC
// field itself, and the HYPERLINK or PAGEREF of its entries to a "_Toc"
// bookmark, in any letter case.
TEST(ScanDocument, AContentsFieldByItsCode) {
  struct Case {
    const char* what;
    // Exactly one w:p, as the test reads facts[0] and asserts a single paragraph.
    const char* paragraph;
    bool toc_field;
  };
  // The cases that expect false hold the telling words outside a w:instrText, or a w:instrText
  // with another code or none. They keep typed text and simple fields from being taken for a table
  // of contents.
  const Case cases[] = {
      {"the field code of a table of contents",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
       "<w:r><w:instrText xml:space=\"preserve\"> toc \\o \"1-3\" \\h </w:instrText></w:r>"
       "<w:r><w:t>第一章 绪论</w:t></w:r></w:p>",
       true},
      {"an entry's page reference, inside its hyperlink",
       "<w:p><w:hyperlink w:anchor=\"_Toc12\"><w:r><w:t>1.1 研究背景</w:t></w:r>"
       "<w:r><w:instrText> PAGEREF _Toc12 \\h </w:instrText></w:r></w:hyperlink></w:p>",
       true},
      {"an entry's hyperlink field",
       "<w:p><w:r><w:instrText> HYPERLINK \\l \"_Toc12\" </w:instrText></w:r>"
       "<w:r><w:t>1.1 研究背景</w:t></w:r></w:p>",
       true},
      {"another field", "<w:p><w:r><w:instrText> PAGE </w:instrText></w:r></w:p>", false},
      {"an empty field instruction",
       "<w:p><w:r><w:instrText/></w:r><w:r><w:t>正文</w:t></w:r></w:p>", false},
      {"the same words typed as text", "<w:p><w:r><w:t>TOC PAGEREF _Toc12</w:t></w:r></w:p>",
       false},
      {"a simple field is not examined",
       "<w:p><w:fldSimple w:instr=\" TOC \\o \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>",
       false},
  };
  for (const Case& c : cases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.what) + " / " + prefix);
      const XmlDocument doc = parse_fragment(
          std::string("<w:document><w:body>") + c.paragraph + "</w:body></w:document>", prefix);
      const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
      ASSERT_EQ(scan.facts.size(), 1U);
      EXPECT_EQ(scan.facts[0].toc_field, c.toc_field);
    }
  }
  // The same rule on the bare code string, without a tree: leading blanks and letter case do not
  // matter, and an empty code is no contents field.
  EXPECT_TRUE(docxutils::holds_toc_field_code("TOC"));
  EXPECT_TRUE(docxutils::holds_toc_field_code(" Toc \\o "));
  EXPECT_FALSE(docxutils::holds_toc_field_code(" PAGE "));
  EXPECT_FALSE(docxutils::holds_toc_field_code(""));
}

// Each level adds a table, a row and a cell, so the innermost cell lies some 9000 elements deep. A
// walk that called itself for each level would need as many stack frames, which is why the scan
// must keep its place in another way.
TEST(ScanDocument, DeepNestingNeedsNoRecursion) {
  std::string body;
  constexpr int kDepth = 3000;
  // The paragraph stands before the next table in its cell, not around it, so no paragraph
  // contains another and each text stays a single "x".
  for (int i = 0; i < kDepth; ++i) body += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p>";
  for (int i = 0; i < kDepth; ++i) body += "</w:tc></w:tr></w:tbl>";
  const XmlDocument doc =
      parse_fragment("<w:document><w:body>" + body + "<w:p/></w:body></w:document>");
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  // One paragraph for each level and the empty one after the tables. That last one lies outside
  // them, so tbl_ps has one fewer.
  ASSERT_EQ(scan.paras.size(), static_cast<std::size_t>(kDepth + 1));
  EXPECT_EQ(scan.tbl_ps.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(scan.facts.front().text, "x");
  EXPECT_EQ(scan.facts.back().text, "");
}

// What the records do not tell: the text boxes, the list numbering of the
// paragraph's own properties and the kind of its equations.
TEST(ScanDocument, TextBoxesNumberingAndEquations) {
  // The facts run on across the two bodies: 0 to 3 come from the text box case, and 4 to 8 from
  // the case of styles, numbering and equations.
  const XmlDocument doc = parse_fragment(std::string("<w:document><w:body>") + kCases[1].body +
                                         kCases[5].body + "</w:body></w:document>");
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  ASSERT_EQ(scan.facts.size(), 9U);
  std::vector<bool> box;
  for (const docxutils::ParagraphScan& f : scan.facts) box.push_back(f.in_text_box);
  EXPECT_EQ(box, (std::vector<bool>{false, true, true, false, false, false, false, false, false}));
  EXPECT_TRUE(scan.facts[0].holds_text_box);
  // own_text leaves out what lies in the text box, while `text` takes it in at its place: "外",
  // then "框" from the box, then "尾".
  EXPECT_EQ(scan.facts[0].own_text, "外尾");
  EXPECT_EQ(scan.facts[0].text, "外框尾");
  // Lying in a text box and holding one are separate facts: this paragraph is inside the box and
  // has none of its own.
  EXPECT_FALSE(scan.facts[1].holds_text_box);
  // The w:numPr here has a w:ilvl and no w:numId, and still counts as numbering.
  EXPECT_TRUE(scan.facts[4].numbered);
  EXPECT_FALSE(scan.facts[5].numbered);  // a w:numPr of a run is none of the paragraph's
  EXPECT_FALSE(scan.facts[5].style);     // a w:pStyle without w:val names no style
  using docxutils::MathKind;
  EXPECT_EQ(scan.facts[4].math, MathKind::none);
  // An equation in m:oMathPara is a display one even with the number "（2-1）" beside it in the same
  // paragraph; a bare m:oMath, as in the next paragraph, is inline.
  EXPECT_EQ(scan.facts[6].math, MathKind::display);
  EXPECT_EQ(scan.facts[7].math, MathKind::inline_math);
  // The paragraph of the content control: w:sdt and w:sdtContent stand between it and w:body.
  EXPECT_FALSE(scan.facts[8].body_level);
}

}  // namespace
}  // namespace dvn::headings_fix
