#include "dvn/engine/markdown_report.hpp"

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml_text.hpp"

namespace dvn::engine {

namespace {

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
  return report_docx::check_report_parts(paragraphs);
}

void md_to_docx(std::string_view md_text, const std::filesystem::path& out_docx) {
  report_docx::write_check_report(out_docx, markdown_paragraphs(md_text));
}

}  // namespace dvn::engine
