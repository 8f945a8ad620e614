/*
 * Joins the report's two halves: the diagnosis becomes typed lines, and the lines become
 * paragraphs of a Word document. Callers that already hold the lines can write them directly,
 * while the last overload does both steps.
 */
#include "dvn/engine/check_report.hpp"

#include "dvn/base/paths.hpp"
#include "dvn/core/format_checker/report.hpp"
#include "dvn/core/profile/summary.hpp"
#include "dvn/core/report_docx/check_report.hpp"

namespace dvn::engine {

std::vector<base::ReportLine> check_report_lines(const format_checker::DiagnosisResult& result,
                                                 const std::filesystem::path& thesis,
                                                 const base::Json& profile) {
  // The summary function is passed in as a callback, so the profile's lines come from the profile
  // code.
  return format_checker::report_lines(base::path_utf8(thesis), result, profile,
                                      profile::profile_summary_lines);
}

void write_check_report(const std::vector<base::ReportLine>& lines,
                        const std::filesystem::path& out_docx) {
  report_docx::write_check_report(out_docx, report_docx::check_report_paragraphs(lines));
}

void write_check_report(const format_checker::DiagnosisResult& result,
                        const std::filesystem::path& thesis, const base::Json& profile,
                        const std::filesystem::path& out_docx) {
  // Building the lines comes first, so if that throws, nothing has been written.
  write_check_report(check_report_lines(result, thesis, profile), out_docx);
}

}  // namespace dvn::engine
