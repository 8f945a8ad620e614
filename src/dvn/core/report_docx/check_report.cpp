/*
 * Turns the typed lines of a report into styled paragraphs, and those into the document and styles
 * parts of a Word package. Paragraphs carry raw text until the document XML is built, where it is
 * escaped once. The style ids chosen for the lines must exist in the styles part, since the two
 * are linked only by those strings.
 */
#include "dvn/core/report_docx/check_report.hpp"

#include <optional>
#include <string_view>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml_text.hpp"
#include "dvn/core/report_docx/report_package.hpp"

namespace dvn::report_docx {

namespace {

constexpr std::string_view W_DECL =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Font sizes are in half-points, so 21 is 10.5 pt and 32 is 16 pt; outline levels count from 0, so
// 0 is level 1. The indent of 420 is in twentieths of a point, 21 pt.
constexpr std::string_view STYLES_BODY =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
    "<w:name w:val=\"Normal\"/>"
    "<w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\">"
    "<w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>"
    "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\">"
    "<w:name w:val=\"heading 2\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr>"
    "<w:rPr><w:b/><w:sz w:val=\"26\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading3\">"
    "<w:name w:val=\"heading 3\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr>"
    "<w:rPr><w:b/><w:sz w:val=\"22\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Quote\">"
    "<w:name w:val=\"Quote\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:ind w:left=\"420\"/></w:pPr>"
    "<w:rPr><w:color w:val=\"595959\"/></w:rPr>"
    "</w:style>";

// A4 portrait, one-inch margins.
constexpr std::string_view SECTION =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
    "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>";

// Only the text is escaped. The style goes into its attribute as it is, so it must be a plain
// style id; an empty one leaves out w:pPr and the paragraph takes the default style, Normal.
std::string document_xml(const std::vector<ReportParagraph>& paragraphs) {
  std::string xml = "<w:document ";
  xml += W_DECL;
  xml += "><w:body>";
  for (const ReportParagraph& p : paragraphs) {
    xml += "<w:p>";
    if (!p.style.empty()) xml += "<w:pPr><w:pStyle w:val=\"" + p.style + "\"/></w:pPr>";
    // Headings and items keep their leading blanks, which a reader may drop without
    // xml:space="preserve".
    xml += "<w:r><w:t xml:space=\"preserve\">" + docxutils::escape_element_text(p.text) +
           "</w:t></w:r></w:p>";
  }
  // The section properties of the last section have to be the last child of w:body, after all
  // paragraphs.
  xml += SECTION;
  xml += "</w:body></w:document>";
  return xml;
}

// The paragraph of one line, or none.
std::optional<ReportParagraph> paragraph_of(const base::ReportLine& line) {
  using base::LineKind;
  if (line.kind == LineKind::blank || line.kind == LineKind::rule) return std::nullopt;
  // Blankness is tested after the cleaning, because dropping characters can empty a line: one that
  // holds nothing but a control character gives no paragraph.
  const std::string text = docxutils::xml_chars_only(base::repair_utf8(base::plain_text(line)));
  if (base::is_blank(text)) return std::nullopt;
  switch (line.kind) {
    case LineKind::heading1:
      return ReportParagraph{"Heading1", std::string(base::rstrip(text))};
    case LineKind::heading2:
      return ReportParagraph{"Heading2", std::string(base::rstrip(text))};
    case LineKind::heading3:
      return ReportParagraph{"Heading3", std::string(base::rstrip(text))};
    case LineKind::note:
      return ReportParagraph{"Quote", std::string(base::strip(text))};
    case LineKind::item:
      // The bullet is part of the text, not Word list numbering. Only the end is trimmed, so
      // leading blanks of an item remain between the bullet and its words.
      return ReportParagraph{"", "• " + std::string(base::rstrip(text))};
    // Rules and blank lines have already returned above, so only plain text gets past the switch
    // to the final return.
    case LineKind::text:
    case LineKind::rule:
    case LineKind::blank:
      break;
  }
  return ReportParagraph{"", std::string(base::strip(text))};
}

}  // namespace

std::vector<ReportParagraph> check_report_paragraphs(const std::vector<base::ReportLine>& lines) {
  std::vector<ReportParagraph> out;
  for (const base::ReportLine& line : lines) {
    if (std::optional<ReportParagraph> p = paragraph_of(line)) out.push_back(std::move(*p));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> check_report_parts(
    const std::vector<ReportParagraph>& paragraphs) {
  std::string styles = "<w:styles ";
  styles += W_DECL;
  styles += ">";
  styles += STYLES_BODY;
  styles += "</w:styles>";
  // No document properties are handed over for this report.
  return report_package(document_xml(paragraphs), styles, std::nullopt);
}

void write_check_report(const std::filesystem::path& out_docx,
                        const std::vector<ReportParagraph>& paragraphs) {
  // The parts are complete in memory before the writer is called, so a failure while building them
  // does not touch the disk.
  write_report_package(out_docx, check_report_parts(paragraphs));
}

}  // namespace dvn::report_docx
