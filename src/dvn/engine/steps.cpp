/*
 * Extracts a template's profile, checks a thesis, and runs the fix as one pass over a single
 * in-memory package. The fix first refuses outputs that would overwrite an input, then hands
 * run_tries two calls of one lambda that share captured state: the corrected tree, the reference
 * flag and the diagnosis. Work finished by the first call is therefore not repeated by the second.
 * The copy is saved only after a call succeeds, and the check report is built last, from the
 * diagnosis already made. Failures of the references or the check become notes; failure of both
 * attempts, or of saving the copy, reaches the caller.
 */
#include "dvn/engine/steps.hpp"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/sha1.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/headings_fix/change_report.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/fix_output.hpp"
#include "dvn/core/profile/profile_repair.hpp"
#include "dvn/core/ref_reformat/rewrite.hpp"
#include "dvn/engine/check_report.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

namespace {

// A path as the engines name it in what they print: absolute, normalised.
fs::path absolute_path(const fs::path& path) { return fs::absolute(path).lexically_normal(); }

// The text of a soft failure in its note.
std::string note_text(std::string_view opening, const std::exception& e, const fs::path& subject) {
  return std::string(opening) +
         base::one_line(base::user_error_text(e, base::path_utf8(subject), base::DETAIL_LINE_MARK));
}

// The check as the diagnosis takes the profile: its heading styles
// normalised, as format-checker reads a profile file.
base::Json check_profile(base::Json profile) {
  // Works on its own copy: run_fix_step goes on using the profile as read for the change list and
  // the manual items.
  profile::normalize_heading_styles(profile);
  return profile;
}

}  // namespace

// The members initialise in their declared order, which this needs: the package opens path_, and
// the digest is taken from the bytes the package holds, not from a second read that might see a
// changed file.
OpenedThesis::OpenedThesis(const fs::path& docx)
    : path_(absolute_path(docx)),
      package_(path_, docxutils::ZipReader::InMemory{}),
      digest_(base::sha1_hex(*package_.archive().bytes())) {}

bool OpenedThesis::holds(const fs::path& docx) const noexcept {
  try {
    // The paths are compared first, so a different path costs no read. The comparison is of text
    // alone: another spelling through a link gives false, and the caller then just reads the file.
    return absolute_path(docx) == path_ && base::sha1_hex(base::read_file(path_)) == digest_;
  } catch (...) {
    return false;
  }
}

FixStepResult run_fix_step(const fs::path& src, const fs::path& profile_path,
                           const FixStepFiles& files, std::ostream& diagnostics, std::time_t now,
                           const FixErrorLog& log) {
  return run_fix_step(src, std::nullopt, profile_path, files, diagnostics, now, log);
}

FixStepResult run_fix_step(const fs::path& src, std::optional<OpenedThesis> read,
                           const fs::path& profile_path, const FixStepFiles& files,
                           std::ostream& diagnostics, std::time_t now, const FixErrorLog& log) {
  base::refuse_input_as_output(files.copy, "corrected copy", src, "thesis");
  base::refuse_input_as_output(files.change_report, "change report", src, "thesis");
  base::refuse_input_as_output(files.check_report, "check report", src, "thesis");
  if (!profile_path.empty()) {
    base::refuse_input_as_output(files.copy, "corrected copy", profile_path, "profile");
    base::refuse_input_as_output(files.change_report, "change report", profile_path, "profile");
    base::refuse_input_as_output(files.check_report, "check report", profile_path, "profile");
  }
  const fs::path thesis = absolute_path(src);
  const fs::path copy = absolute_path(files.copy);
  const fs::path report = absolute_path(files.change_report);
  const std::optional<fs::path> profile_file =
      profile_path.empty() ? std::nullopt : std::optional(absolute_path(profile_path));

  // Everything from here to the lambda outlives a failed attempt; that is how the second one
  // resumes instead of starting over.
  FixStepResult out;
  base::Json profile = nullptr;
  std::optional<headings_fix::FixedThesis> fixed;
  bool references_tried = false;
  // The check of the corrected tree, its references re-set: the manual
  // items of the change report and the check report of the copy both come
  // from it; what kept it from being made, when it could not.
  std::optional<format_checker::DiagnosisResult> diagnosis;
  std::optional<std::string> diagnosis_failed;
  base::Json checked = nullptr;
  // The fix and what it tells of itself; with the report first, then, when
  // that failed, without it (the work done before the failure is kept).
  const auto attempt = [&](bool with_report) {
    const headings_fix::FixPaths paths{thesis, copy, profile_file,
                                       with_report ? std::optional(report) : std::nullopt};
    profile = headings_fix::read_fix_profile(paths);
    if (!fixed) {
      // The thesis an earlier step read serves once, when the file still
      // holds it; a second attempt reads the file.
      docxutils::Package package =
          read && read->holds(thesis) ? std::move(read->package()) : docxutils::Package(thesis);
      // The package has been moved out or did not match. Dropping it here, before the fix can
      // throw, keeps a second attempt from taking a moved-from package.
      read.reset();
      fixed = headings_fix::fix_package(std::move(package), profile_file ? &profile : nullptr, true,
                                        std::nullopt, now);
    }
    if (!references_tried) {
      // Set before the call, so a failure counts as tried too. If only the report then fails, the
      // second attempt does not re-set a list that was already re-set.
      references_tried = true;
      try {
        const ref_reformat::ReferenceReset reset =
            ref_reformat::reset_references(fixed->package, now);
        out.references_reset = !reset.list.entries.empty();
      } catch (const std::exception& e) {
        out.references_note = note_text(REFERENCES_SKIPPED, e, copy);
      }
    }
    // Comes after the references so that the findings describe the tree that will be saved.
    // Success and failure are both remembered, so the check is made at most once.
    if (!diagnosis && !diagnosis_failed) {
      try {
        checked = check_profile(profile);
        diagnosis = format_checker::diagnose(fixed->package, checked);
      } catch (const std::exception& e) {
        diagnosis_failed = note_text(CHECK_REPORT_SKIPPED, e, copy);
      }
    }
    const headings_fix::ManualItemsFn manual = [&](const docxutils::Package&, const base::Json&) {
      // Without a diagnosis the manual items are simply empty, and the change list and report are
      // still produced.
      return diagnosis ? format_checker::split_issues(diagnosis->all_issues).manual
                       : std::vector<format_checker::Issue>{};
    };
    base::Notices manual_notices;
    const std::vector<format_checker::Issue> items =
        headings_fix::left_to_user(*fixed, profile, manual, manual_notices);
    std::string list = headings_fix::change_list_text(fixed->result, copy, items, profile) + "\n";
    if (with_report) {
      headings_fix::build_change_docx(fixed->result, report, items);
      list +=
          "\n" + std::string(headings_fix::REPORT_WRITTEN_PREFIX) + base::path_utf8(report) + "\n";
    }
    if (out.references_reset) list += REFERENCES_RESET_NOTE;
    // Assigned only once nothing above has thrown, so a failed report leaves no half-made list
    // behind. The notices are replaced rather than appended at first, which keeps them from
    // doubling on a second attempt.
    out.change_list = std::move(list);
    out.change_report_written = with_report;
    out.notices = fixed->result.notices;
    out.notices.insert(out.notices.end(), manual_notices.begin(), manual_notices.end());
  };
  run_tries({{std::string(ATTEMPT_WITH_REPORT), [&] { attempt(true); }, "headings-fix"},
             {std::string(ATTEMPT_WITHOUT_REPORT), [&] { attempt(false); }, "headings-fix"}},
            base::path_utf8(src), log, diagnostics);

  // Outside run_tries: when both attempts fail, AttemptsFailed has already left the function and
  // no copy is written. An error in saving is neither logged nor retried.
  for (base::Notice& n : headings_fix::save_fixed(fixed->package, fixed->result, copy, now)) {
    out.notices.push_back(std::move(n));
  }

  try {
    // Leads a diagnosis that failed earlier into the same catch as a report that cannot be
    // written; the copy is already saved and stays.
    if (!diagnosis) throw std::runtime_error(diagnosis_failed.value_or("no diagnosis"));
    const std::vector<base::ReportLine> lines = check_report_lines(*diagnosis, copy, checked);
    write_check_report(lines, files.check_report);
    out.check_report = base::markdown_text(lines) + "\n";
    out.check_report_written = true;
  } catch (const std::exception& e) {
    // The stored text already begins with CHECK_REPORT_SKIPPED, so passing it through note_text
    // again would repeat the opening.
    out.check_note =
        diagnosis_failed ? *diagnosis_failed : note_text(CHECK_REPORT_SKIPPED, e, copy);
  }
  return out;
}

std::string extract_profile(const fs::path& template_path, const fs::path& out_json) {
  base::refuse_input_as_output(out_json, "profile file", template_path, "template");
  // The extraction finishes before the output is touched, so a template that cannot be read leaves
  // an existing profile file as it was.
  std::string text = format_profile::extract(absolute_path(template_path)).dump() + "\n";
  base::write_output_file(out_json, base::text_mode(text));
  return text;
}

CheckReport check_thesis(const fs::path& docx, const fs::path& profile_path) {
  return check_thesis(OpenedThesis(docx), profile_path);
}

CheckReport check_thesis(const OpenedThesis& thesis, const fs::path& profile_path) {
  // A JSON null stands for the general rules. The same value goes to the diagnosis and to the
  // report lines, so both speak of the same rules.
  const base::Json profile = profile_path.empty()
                                 ? base::Json(nullptr)
                                 : format_checker::read_check_profile(absolute_path(profile_path));
  CheckReport report;
  report.lines = check_report_lines(format_checker::diagnose(thesis.package(), profile),
                                    thesis.path(), profile);
  report.text = base::markdown_text(report.lines) + "\n";
  return report;
}

}  // namespace dvn::engine
