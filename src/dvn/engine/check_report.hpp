// The check report document written from the typed diagnosis: the lines
// of the report that the format-checker command line prints as Markdown
// (format_checker::report_lines, the profile's summary lines at its head),
// written as paragraphs of a Word document (report_docx::write_check_report)
// with nothing of the Markdown read back.
#pragma once

#include <filesystem>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/core/format_checker/diagnose.hpp"

namespace dvn::engine {

// The lines of the check report of `result`: the report of the thesis at
// `thesis` (its file name is the report's title) diagnosed against
// `profile` (given as the diagnosis used it, that is after
// profile::normalize_heading_styles; null or {} for none), with the
// profile's summary lines at its head. Their Markdown (base::markdown_text)
// is what format-checker prints for that diagnosis, but for its final line
// end.
std::vector<base::ReportLine> check_report_lines(const format_checker::DiagnosisResult& result,
                                                 const std::filesystem::path& thesis,
                                                 const base::Json& profile);

// Writes the check report document of `lines` at `out_docx`. The package is
// built in a temporary file beside `out_docx` and renamed into place: a
// failure leaves an existing file there untouched and no partial file. The
// folder must exist; none is made. Throws base::OutputError when the file
// cannot be put at `out_docx` (its folder missing among the reasons),
// docxutils::ZipError when the archive cannot be built.
void write_check_report(const std::vector<base::ReportLine>& lines,
                        const std::filesystem::path& out_docx);

// write_check_report of check_report_lines(result, thesis, profile).
void write_check_report(const format_checker::DiagnosisResult& result,
                        const std::filesystem::path& thesis, const base::Json& profile,
                        const std::filesystem::path& out_docx);

}  // namespace dvn::engine
