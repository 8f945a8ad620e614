/*
 * Checks how lines of a check report become Word paragraphs, and how those become the parts of a
 * package. ReportLine values go through check_report_paragraphs, which picks a style id and the
 * text; check_report_parts then wraps paragraphs in XML beside four fixed parts. The style ids tie
 * the two steps together: names handed out by the first have to be defined in word/styles.xml, and
 * the tests pin both sides. The parts are compared in memory, without a file.
 */
#include "dvn/core/report_docx/check_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::report_docx {

// GoogleTest finds PrintTo through the namespace of its argument, so it stands beside
// ReportParagraph and outside the unnamed namespace. Failures then show style and text in a
// readable form.
inline void PrintTo(const ReportParagraph& p, std::ostream* os) {
  *os << "{" << p.style << ": \"" << p.text << "\"}";
}

namespace {

using base::LineKind;
using base::ReportLine;

TEST(CheckReportParagraphs, EachKindOfLineGivesItsParagraphOrNone) {
  struct Case {
    ReportLine line;
    std::vector<ReportParagraph> paragraphs;
  };
  // Joined, the spans read as a b`c` with one space before and two after. Trailing space goes for
  // every kind that gives a paragraph, leading space only for note and text. An item puts its
  // bullet and a space before the leading one, hence the two spaces after •. Strong marking adds
  // nothing, and the backticks stay because they belong to the span's own text.
  const std::vector<base::Span> spans = {" a ", base::strong_span("b"), base::code_span("`c`"),
                                         "  "};
  // An empty style means the document's default. An ideographic space counts as blank, so an item
  // of nothing but spaces gives no paragraph. In the last text but one the control character and
  // U+FFFE are dropped, while the stray byte C3 turns into U+FFFD. A line left empty by such
  // dropping gives no paragraph either.
  const Case cases[] = {
      {{LineKind::heading1, spans}, {{"Heading1", " a b`c`"}}},
      {{LineKind::heading2, spans}, {{"Heading2", " a b`c`"}}},
      {{LineKind::heading3, spans}, {{"Heading3", " a b`c`"}}},
      {{LineKind::note, spans}, {{"Quote", "a b`c`"}}},
      {{LineKind::item, spans}, {{"", "•  a b`c`"}}},
      {{LineKind::text, spans}, {{"", "a b`c`"}}},
      // Lines that say nothing give no paragraph.
      {{LineKind::rule, spans}, {}},
      {{LineKind::blank, spans}, {}},
      {{LineKind::item, {" ", base::strong_span("\u3000")}}, {}},
      {{LineKind::note, {}}, {}},
      // Any text gives a document that opens.
      {{LineKind::text, {"x\x01y\xC3z\xEF\xBF\xBE"}}, {{"", "xy\uFFFDz"}}},
      {{LineKind::text, {"\x02"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::markdown_line(c.line));
    EXPECT_EQ(check_report_paragraphs({c.line}), c.paragraphs);
  }
}

// The bytes are the point here: Word and WPS open this exact package.
TEST(CheckReportPackage, PartsInOrderWithTheirFixedText) {
  // One paragraph with a style and one without, the second holding the characters that XML treats
  // specially. In element text the quotes stay as they are; only &, < and > are escaped.
  const auto parts = check_report_parts({{"Heading1", "标题"}, {"", "a<b>&\"c\"'d'"}});
  ASSERT_EQ(parts.size(), 5u);
  const std::vector<std::string> names = {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                          "word/styles.xml", "word/_rels/document.xml.rels"};
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].first, names[i]);
    EXPECT_TRUE(parts[i].second.starts_with(decl)) << parts[i].first;
    // The search begins behind the declaration's own line break, so the rest of the part has to be
    // one line.
    EXPECT_EQ(parts[i].second.find('\n', decl.size()), std::string::npos) << parts[i].first;
    EXPECT_NO_THROW(docxutils::parse_xml(parts[i].second, parts[i].first));
  }
  // An empty style writes no w:pPr at all. The page is A4 in twentieths of a point, 11906 by
  // 16838, with margins of 1440, one inch. The section properties come last in the body.
  EXPECT_EQ(parts[2].second,
            decl +
                "<w:document "
                "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t "
                "xml:space=\"preserve\">标题</w:t></w:r></w:p>"
                "<w:p><w:r><w:t xml:space=\"preserve\">a&lt;b&gt;&amp;\"c\"'d'</w:t></w:r>"
                "</w:p>"
                "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
                "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" "
                "w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
  // Five styles: Normal (default), the three headings and the notes.
  const docxutils::XmlDocument styles = docxutils::parse_xml(parts[3].second);
  // The heading and note styles that check_report_paragraphs names must be found here. Paragraphs
  // with an empty style fall to Normal through its w:default.
  std::vector<std::string> ids;
  for (pugi::xml_node s : docxutils::children(styles.root(), docxutils::WR + "style")) {
    ids.emplace_back(*docxutils::attr(s, docxutils::WR + "styleId"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"Normal", "Heading1", "Heading2", "Heading3", "Quote"}));
}

// The parts beside the document byte for byte: the package skeleton and
// the five styles.
TEST(CheckReportPackage, EveryOtherPartKeepsItsBytes) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // Stops inside the attribute, so each heading below adds its own level: 0, 1 and 2 for Heading1
  // to Heading3.
  const std::string heading = "<w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"[Content_Types].xml",
       decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
              "</Types>"},
      {"_rels/.rels", decl +
                          "<Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"" +
                          rels + "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/styles.xml",
       decl +
           "<w:styles "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"宋体\"/>"
           "<w:sz w:val=\"21\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>" +
           heading +
           "0\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>" +
           heading +
           "1\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"26\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/>" +
           heading +
           "2\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"22\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:name w:val=\"Quote\"/>"
           "<w:basedOn w:val=\"Normal\"/><w:pPr><w:ind w:left=\"420\"/></w:pPr>"
           "<w:rPr><w:color w:val=\"595959\"/></w:rPr></w:style></w:styles>"},
      {"word/_rels/document.xml.rels",
       decl +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           rels + "styles\" Target=\"styles.xml\"/></Relationships>"},
  };
  // The four parts compared here are expected to be the same whatever the document says, so an
  // empty list will do.
  std::vector<std::pair<std::string, std::string>> parts = check_report_parts({});
  ASSERT_EQ(parts.size(), 5u);
  parts.erase(parts.begin() + 2);  // the document, compared above
  ASSERT_EQ(parts.size(), expected.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(parts[i].first, expected[i].first);
    EXPECT_EQ(parts[i].second, expected[i].second);
  }
}

}  // namespace
}  // namespace dvn::report_docx
