// The check report document of a Markdown text: one paragraph per
// non-blank line, with three heading levels, quoted lines as indented notes
// and bullet lines shown with a bullet sign; no Markdown mark of these, of
// bold or code text or of a rule line reaches the document. The window
// writes its check report from the typed diagnosis (check_report.hpp); this
// serves a report that exists only as its text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/report_docx/check_report.hpp"

namespace dvn::engine {

// One paragraph of the report (report_docx::ReportParagraph).
using ReportParagraph = report_docx::ReportParagraph;

// The paragraphs of `md_text`. Each line (split as Python's splitlines) is
// stripped of white space; a blank line gives none. "### ", "## " and
// "# " at its start (tested in this order) make a heading of level 3, 2, 1
// whose text is what follows the marker, a blank after it kept. A line
// that begins with ">" is a paragraph of style "Quote" whose text is the
// rest of the line, stripped. A rule line ("---", "***", "___", three or
// more marks) gives none. "**" and then "`" are removed from the text. A line that begins with "- "
// or "* " is a plain paragraph "• " + the rest of the line, with those marks removed too.
// Ill-formed UTF-8 reads as U+FFFD; characters that XML cannot hold (C0 controls other than the
// tab, U+FFFE, U+FFFF, surrogates) are dropped, as by every writer of XML text in the program, so
// that any text gives a document that opens.
std::vector<ReportParagraph> markdown_paragraphs(std::string_view md_text);

// The parts of the package, in the order they are written: name and text
// (report_docx::check_report_parts).
std::vector<std::pair<std::string, std::string>> report_package_parts(
    const std::vector<ReportParagraph>& paragraphs);

// Writes the report document of `md_text` at `out_docx`: the package is
// built in a temporary file beside it and renamed into place, so that a
// failure leaves an existing file there untouched and no partial file.
// The folder must exist; none is made. Throws what
// report_docx::write_check_report throws.
void md_to_docx(std::string_view md_text, const std::filesystem::path& out_docx);

}  // namespace dvn::engine
