/*
 * Puts one thesis through all the checks and gathers their findings. Reading and statistics come
 * first, since the checks work on these two and not on the package. Whether a profile counts is
 * decided once and selects between the generic margin check and the planned margin changes.
 * Ordinary findings collect in one list, sorted at the end, while those on structural pages stay
 * apart. The collect_manual_items pair runs the same diagnosis and keeps only its manual share.
 */
#include "dvn/core/format_checker/diagnose.hpp"

#include <exception>
#include <utility>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/format_checker/numbering_check.hpp"
#include "dvn/core/format_checker/page_checks.hpp"
#include "dvn/core/format_checker/planned_checks.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/format_checker/reference_checks.hpp"
#include "dvn/core/format_checker/structural_checks.hpp"
#include "dvn/core/format_checker/table_checks.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::format_checker {

namespace {

void append(std::vector<Issue>& to, std::vector<Issue> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

// The kind is tested first because a number or a text is not `empty()` either and would otherwise
// count as a profile.
bool has_profile(const base::Json& profile) noexcept {
  return profile.is_object() && !profile.empty();
}

DiagnosisResult diagnose(const std::filesystem::path& path, const base::Json& profile) {
  return diagnose(docxutils::Package(path), profile);
}

DiagnosisResult diagnose(const docxutils::Package& package, const base::Json& profile) {
  const bool templated = has_profile(profile);
  // An empty object or a value that is no object becomes null here, so the reading and `templated`
  // agree on whether there is a profile.
  const ThesisReading reading = read_thesis(package, templated ? profile : nullptr);

  DiagnosisResult result;
  result.st = collect_stats(package.archive(), package.document().root(), reading);
  const DiagnosisStats& st = result.st;

  // The order of the calls below shows in the report: findings of equal severity keep it through
  // the sort.
  std::vector<Issue>& issues = result.all_issues;
  append(issues, check_headings(reading));
  append(issues, check_three_line(st.tables));
  // Margins are judged either here or by planned_margin_changes below, never by both, so one
  // margin is not reported twice.
  if (!templated) append(issues, check_margins(st.margins));
  append(issues, check_punct(reading));
  append(issues, check_references(reading));
  append(issues, check_captions(reading, st.tables));
  if (templated) append(issues, planned_margin_changes(reading));
  append(issues, planned_paragraph_changes(reading));
  append(issues, planned_manual_items(reading));

  result.struct_issues =
      check_structural_pages(reading.paras, st, profile::is_manual_profile(profile));
  // Has to follow the last append; a finding added later would stand at the end whatever its
  // severity.
  sort_by_severity(issues);
  return result;
}

// The catch keeps the noexcept promise, since an exception leaving this function would end the
// program. An empty list thus means either that nothing is left to do by hand or that the
// diagnosis failed; a caller that must know which has to call diagnose itself.
std::vector<Issue> collect_manual_items(const std::filesystem::path& path,
                                        const base::Json& profile) noexcept {
  try {
    return split_issues(diagnose(path, profile).all_issues).manual;
  } catch (...) {
    return {};
  }
}

std::vector<Issue> collect_manual_items(const docxutils::Package& package,
                                        const base::Json& profile) noexcept {
  try {
    return split_issues(diagnose(package, profile).all_issues).manual;
  } catch (...) {
    return {};
  }
}

}  // namespace dvn::format_checker
