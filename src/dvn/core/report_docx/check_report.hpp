// The check report as a Word document: a small package that Word and WPS
// open directly, one paragraph per line of the report that says anything,
// with three heading levels, notes as indented grey paragraphs and items
// shown with a bullet sign. It is written from the report's typed lines
// (base::ReportLine), so that no mark of Markdown reaches the document and
// the texts of the spans show as they are.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/report_lines.hpp"

namespace dvn::report_docx {

// One paragraph of the report: its style ("Heading1" to "Heading3",
// "Quote", or empty) and its text, not yet escaped.
struct ReportParagraph {
  std::string style;
  std::string text;
  friend bool operator==(const ReportParagraph&, const ReportParagraph&) = default;
};

// The paragraphs of `lines`. A line's text is the texts of its spans
// (ill-formed UTF-8 read as U+FFFD, characters that XML cannot hold
// dropped); an empty line, a rule and a line whose text is blank give none.
// A heading of level 1 to 3 gives a paragraph of style "Heading1" to
// "Heading3" with its text, white space at its end removed; a note one of
// style "Quote" with its text stripped; an item a plain paragraph "• " and
// its text, white space at its end removed; plain text a plain paragraph
// with its text stripped.
std::vector<ReportParagraph> check_report_paragraphs(const std::vector<base::ReportLine>& lines);

// The parts of the package of `paragraphs`, in the order they are written:
// name and text. The styles part holds "Normal" (Calibri, 宋体, 10.5 pt)
// and "Heading1" to "Heading3" (bold, 16, 13 and 11 pt, outline levels 1 to
// 3, so that every reader, LibreOffice included, takes them for headings)
// and "Quote" (indented, grey); the page is A4 portrait with one-inch
// margins.
std::vector<std::pair<std::string, std::string>> check_report_parts(
    const std::vector<ReportParagraph>& paragraphs);

// Writes the package of `paragraphs` at `out_docx` (write_report_package):
// built in a temporary file beside it and renamed into place, so that a
// failure leaves an existing file there untouched and no partial file. The
// folder must exist; none is made. Throws what write_report_package throws.
void write_check_report(const std::filesystem::path& out_docx,
                        const std::vector<ReportParagraph>& paragraphs);

}  // namespace dvn::report_docx
