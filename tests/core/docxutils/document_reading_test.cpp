#include "dvn/core/docxutils/document_reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::DocxBuilder;
using dvn::testing::parse_fragment;
using dvn::testing::TempDir;

constexpr std::string_view MATH =
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";

// `depth` paragraphs, each holding the next in a text box (VML and
// DrawingML in turn), each with text before and after a tab; a picture, a
// contents field and equations stand at some of the levels.
std::string nested_boxes(int depth) {
  std::string open;
  std::string close;
  for (int i = 0; i < depth; ++i) {
    const std::string n = std::to_string(i);
    open += "<w:p><w:r><w:t>前" + n + "</w:t><w:tab/><w:t>后" + n + "</w:t></w:r>";
    if (i % 5 == 2) open += "<w:r><w:instrText>TOC \\o</w:instrText></w:r>";
    if (i % 7 == 3) open += "<w:r><w:drawing><wp:inline/></w:drawing></w:r>";
    if (i % 11 == 4) open += "<m:oMath " + std::string(MATH) + "><m:r><m:t>x</m:t></m:r></m:oMath>";
    if (i % 2 == 0) {
      open += "<w:r><w:pict><v:shape><v:textbox><w:txbxContent>";
      close = "</w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:r><w:t>尾" + n +
              "</w:t></w:r></w:p>" + close;
    } else {
      open +=
          "<w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx>"
          "<w:txbxContent>";
      close =
          "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
          "</w:drawing><w:t>尾" +
          n + "</w:t></w:r></w:p>" + close;
    }
  }
  return open + "<w:p><w:r><w:t>底</w:t></w:r></w:p>" + close;
}

std::string nested_document(int depth) {
  return "<w:document><w:body>" + nested_boxes(depth) + "<w:p/><w:sectPr/></w:body></w:document>";
}

// What the scan tells of a paragraph, worked out from the paragraph's own
// subtree alone: the text at its own depth of text boxes (that after its
// last tab too), and what any element below it gives.
struct Expected {
  std::string text;
  bool holds_text_box = false;
  std::string own_text;
  std::optional<std::string> after_tab;
  bool toc_field = false;
  bool picture = false;
  MathKind math = MathKind::none;
};

// The w:p nearest above `el`.
pugi::xml_node innermost_paragraph(pugi::xml_node el) {
  pugi::xml_node a = el.parent();
  while (a && !is(a, WR + "p")) a = a.parent();
  return a;
}

Expected expected_of(pugi::xml_node p) {
  Expected e;
  // How many text boxes lie between `p` and `el`.
  const auto boxes_between = [&](pugi::xml_node el) {
    int n = 0;
    for (pugi::xml_node a = el.parent(); a != p; a = a.parent()) {
      if (is(a, WR + "txbxContent")) ++n;
    }
    return n;
  };
  walk_elements(p, [&](pugi::xml_node el) {
    const bool own = boxes_between(el) == 0;
    if (is(el, WR + "t")) {
      const std::string_view t = text_of(el);
      e.text += t;
      if (own) {
        e.own_text += t;
        if (e.after_tab) *e.after_tab += t;
      }
    } else if (is(el, WR + "tab") && own && innermost_paragraph(el) == p) {
      e.after_tab = std::string();
    } else if (is(el, WR + "txbxContent") && own) {
      e.holds_text_box = true;
    } else if (is(el, WR + "instrText")) {
      e.toc_field = e.toc_field || holds_toc_field_code(text_of(el));
    } else if (is_picture_element(el)) {
      e.picture = true;
    } else if (local_name(el) == "oMath" && e.math == MathKind::none) {
      e.math = MathKind::inline_math;
    }
    return true;
  });
  if (!e.holds_text_box) e.own_text.clear();
  return e;
}

// The scan of nested text boxes credits each paragraph with what lies
// below it, as a walk of that paragraph alone finds it, though it visits
// each element once.
TEST(ReadDocument, NestedTextBoxesAsEachParagraphsOwnWalk) {
  // After the boxes, a paragraph right inside another (as a damaged
  // document may hold one): its tab is none of the outer one's, its box
  // and the text at its depth are the outer one's too.
  const XmlDocument doc = parse_fragment(
      "<w:document><w:body>" + nested_boxes(23) +
      "<w:p><w:r><w:t>甲</w:t></w:r><w:p><w:r><w:t>乙</w:t><w:tab/><w:t>丙</w:t></w:r>"
      "<w:r><w:pict><w:txbxContent><w:p><w:r><w:t>丁</w:t></w:r></w:p></w:txbxContent>"
      "</w:pict></w:r><w:r><w:t>戊</w:t></w:r></w:p><w:r><w:tab/><w:t>己</w:t></w:r></w:p>"
      "<w:p/><w:sectPr/></w:body></w:document>");
  const DocumentReading reading = read_document(doc.root());
  const DocumentScan& scan = reading.scan;
  ASSERT_EQ(scan.paras, descendants(doc.root(), WR + "p"));
  ASSERT_EQ(reading.records.size(), scan.paras.size());
  for (std::size_t i = 0; i < scan.paras.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected e = expected_of(scan.paras[i]);
    const ParagraphScan& f = scan.facts[i];
    EXPECT_EQ(f.text, e.text);
    EXPECT_EQ(reading.records[i].text, e.text);
    EXPECT_EQ(f.holds_text_box, e.holds_text_box);
    EXPECT_EQ(f.own_text, e.own_text);
    EXPECT_EQ(f.after_tab, e.after_tab);
    EXPECT_EQ(f.toc_field, e.toc_field);
    EXPECT_EQ(f.picture, e.picture);
    EXPECT_EQ(f.math, e.math);
  }
  const std::size_t outer = 24;
  ASSERT_EQ(scan.paras.size(), outer + 4);
  for (std::size_t i = 0; i < outer; ++i) EXPECT_EQ(scan.facts[i].in_text_box, i > 0) << i;
  EXPECT_EQ(scan.facts[outer].own_text, "甲乙丙戊己");
  EXPECT_EQ(scan.facts[outer].after_tab, "己");
  EXPECT_EQ(scan.facts[outer + 1].own_text, "乙丙戊");
  EXPECT_EQ(scan.facts[outer + 1].after_tab, "丙戊");
  EXPECT_EQ(scan.outer_image_ps, (std::vector<pugi::xml_node>{scan.paras[0], scan.paras[outer]}));
}

// One walk gives what the separate readers give.
TEST(ReadDocument, AsTheRecordsAndTheScanAlone) {
  const XmlDocument doc = parse_fragment(nested_document(6));
  const DocumentReading reading = read_document(doc.root());
  EXPECT_EQ(reading.records, paragraphs(doc.root()));
  const DocumentScan alone = scan_document(doc.root());
  EXPECT_EQ(reading.scan.paras, alone.paras);
  ASSERT_EQ(reading.scan.facts.size(), alone.facts.size());
  for (std::size_t i = 0; i < alone.facts.size(); ++i) {
    EXPECT_EQ(reading.scan.facts[i].text, alone.facts[i].text) << i;
    EXPECT_EQ(reading.scan.facts[i].own_text, alone.facts[i].own_text) << i;
  }
  EXPECT_TRUE(read_document(doc.root(), Records::without).records.empty());
  // A bare scan places the same paragraphs, without their texts.
  const DocumentReading bare = read_document(doc.root(), Records::with_bare_scan);
  EXPECT_EQ(bare.records, reading.records);
  EXPECT_EQ(bare.scan.paras, alone.paras);
  for (std::size_t i = 0; i < alone.facts.size(); ++i) {
    const ParagraphScan& f = bare.scan.facts[i];
    EXPECT_TRUE(f.text.empty() && f.own_text.empty() && !f.after_tab) << i;
    EXPECT_EQ(f.holds_text_box, alone.facts[i].holds_text_box) << i;
    EXPECT_EQ(f.in_text_box, alone.facts[i].in_text_box) << i;
    EXPECT_EQ(f.picture, alone.facts[i].picture) << i;
  }
  // The bound on the records' text holds in the one walk.
  EXPECT_THROW(read_document(doc.root(), Records::with, 10), DocumentTooLarge);
  EXPECT_NO_THROW(read_document(doc.root(), Records::without, 10));
}

// The labels of the package's numbering are set on the records and on the
// scan alike; a paragraph below mc:Fallback is a stand-in and not counted.
TEST(ReadDocument, ListLabelsOnRecordsAndScan) {
  TempDir dir;
  const std::string numbered =
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
      "<w:r><w:t>项</w:t></w:r></w:p>";
  const std::string body =
      numbered +
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice>"
      "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
      numbered +
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>"
      "</w:r></w:p>" +
      numbered;
  const auto path = DocxBuilder()
                        .body(body)
                        .entry("word/numbering.xml",
                               dvn::testing::numbering_xml(
                                   "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
                                   "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                                   "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                                   "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"))
                        .write(dir / "t.docx");
  const Package package(path);
  const pugi::xml_node root = package.document().root();
  const DocumentReading reading = read_document(package, root);
  std::vector<std::optional<std::string>> on_records;
  std::vector<std::optional<std::string>> on_scan;
  for (const ParagraphRecord& r : reading.records) on_records.push_back(r.list_label);
  for (const ParagraphScan& f : reading.scan.facts) on_scan.push_back(f.list_label);
  const std::vector<std::optional<std::string>> want = {"1.", std::nullopt, std::nullopt, "2."};
  EXPECT_EQ(on_records, want);
  EXPECT_EQ(on_scan, want);
  const ListLabels by_nodes(package, reading.scan.paras);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(reading.labels.label(i), by_nodes.label(i)) << i;
  }
}

// The elements below a w:document's root, which one walk visits.
std::uint64_t elements_below(pugi::xml_node root) {
  std::uint64_t n = 0;
  walk_elements(root, [&](pugi::xml_node) {
    ++n;
    return true;
  });
  return n;
}

// The reading visits each element once: twice the nesting, twice the
// visits, where a walk of each paragraph's subtree would take four times.
TEST(ReadDocument, VisitsGrowLinearlyWithNestedTextBoxes) {
  std::vector<std::uint64_t> visits;
  for (const int depth : {200, 400}) {
    SCOPED_TRACE(depth);
    const XmlDocument doc = parse_fragment(nested_document(depth));
    const std::uint64_t before = reading_visits();
    const DocumentReading reading = read_document(doc.root());
    const std::uint64_t visited = reading_visits() - before;
    EXPECT_EQ(visited, elements_below(doc.root()));
    EXPECT_EQ(reading.scan.paras.size(), static_cast<std::size_t>(depth + 2));
    visits.push_back(visited);
  }
  EXPECT_LE(visits[1], 2 * visits[0] + 64);
}

}  // namespace
}  // namespace dvn::docxutils
