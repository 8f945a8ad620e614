#include "dvn/engine/markdown_report.hpp"

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml_text.hpp"
#include "dvn/core/report_docx/report_package.hpp"

namespace dvn::engine {

namespace {

constexpr std::string_view W_DECL =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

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

struct HeadingMarker {
  std::string_view marker;
  std::string_view style;
};
constexpr HeadingMarker HEADING_MARKERS[] = {
    {"### ", "Heading3"}, {"## ", "Heading2"}, {"# ", "Heading1"}};

std::string without_marks(std::string_view text) {
  return base::replace_all(base::replace_all(text, "**", ""), "`", "");
}

// A Markdown thematic break: three or more of one of "-", "*", "_" and
// nothing else but blanks.
bool is_rule_line(std::string_view line) {
  if (line.empty() || (line[0] != '-' && line[0] != '*' && line[0] != '_')) return false;
  std::size_t marks = 0;
  for (const char c : line) {
    if (c == line[0]) {
      ++marks;
    } else if (c != ' ') {
      return false;
    }
  }
  return marks >= 3;
}

std::string document_xml(const std::vector<ReportParagraph>& paragraphs) {
  std::string xml = "<w:document ";
  xml += W_DECL;
  xml += "><w:body>";
  for (const ReportParagraph& p : paragraphs) {
    xml += "<w:p>";
    if (!p.style.empty()) xml += "<w:pPr><w:pStyle w:val=\"" + p.style + "\"/></w:pPr>";
    xml += "<w:r><w:t xml:space=\"preserve\">" + docxutils::escape_element_text(p.text) +
           "</w:t></w:r></w:p>";
  }
  xml += SECTION;
  xml += "</w:body></w:document>";
  return xml;
}

}  // namespace

std::vector<ReportParagraph> markdown_paragraphs(std::string_view md_text) {
  const std::string text_utf8 = base::repair_utf8(md_text);
  std::vector<ReportParagraph> out;
  for (const std::string_view raw : base::splitlines(text_utf8)) {
    if (base::strip(raw).empty()) continue;
    const std::string safe = docxutils::xml_chars_only(base::strip(raw));
    const std::string_view line = safe;
    // A rule line between parts of the report shows nothing in Word.
    if (is_rule_line(line)) continue;
    ReportParagraph p;
    std::string_view text = line;
    if (line.starts_with(">")) {
      // A quoted line is a note of the report: its marks go, its indent
      // and grey show it apart.
      p.style = "Quote";
      p.text = without_marks(base::strip(line.substr(1)));
      out.push_back(std::move(p));
      continue;
    }
    for (const HeadingMarker& h : HEADING_MARKERS) {
      if (line.starts_with(h.marker)) {
        p.style = h.style;
        text = line.substr(h.marker.size());
        break;
      }
    }
    p.text = without_marks(text);
    if (line.starts_with("- ") || line.starts_with("* ")) {
      p.text = "• " + without_marks(line.substr(2));
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> report_package_parts(
    const std::vector<ReportParagraph>& paragraphs) {
  std::string styles = "<w:styles ";
  styles += W_DECL;
  styles += ">";
  styles += STYLES_BODY;
  styles += "</w:styles>";
  return report_docx::report_package(document_xml(paragraphs), styles, std::nullopt);
}

void md_to_docx(std::string_view md_text, const std::filesystem::path& out_docx) {
  report_docx::write_report_package(out_docx, report_package_parts(markdown_paragraphs(md_text)));
}

}  // namespace dvn::engine
