#include "dvn/core/format_checker/diagnose.hpp"

#include <exception>
#include <utility>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/format_checker/numbering_check.hpp"
#include "dvn/core/format_checker/page_checks.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/format_checker/reference_checks.hpp"
#include "dvn/core/format_checker/structural_checks.hpp"
#include "dvn/core/format_checker/style_checks.hpp"
#include "dvn/core/format_checker/template_checks.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::format_checker {

namespace {

void append(std::vector<Issue>& to, std::vector<Issue> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

bool has_profile(const base::Json& profile) noexcept {
  return profile.is_object() && !profile.empty();
}

DiagnosisResult diagnose(const std::filesystem::path& path, const base::Json& profile) {
  return diagnose(docxutils::Package(path), profile);
}

DiagnosisResult diagnose(const docxutils::Package& package, const base::Json& profile) {
  // One open package for the main part, the styles and the media count.
  const pugi::xml_node root = package.document().root();
  // The styles serve only to recognise heading and contents styles: a
  // damaged style part leaves the thesis checked without them.
  const bool templated = has_profile(profile);
  const ThesisReading reading = read_thesis(root, docxutils::style_map_or_empty(package),
                                            templated ? profile : nullptr, &package);

  DiagnosisResult result;
  result.st = collect_stats(package.archive(), root, reading);
  const DiagnosisStats& st = result.st;

  std::vector<Issue>& issues = result.all_issues;
  append(issues, check_headings(reading));
  if (!templated) append(issues, check_heading_styles(st));
  append(issues, check_three_line(st.tables));
  if (!templated) {
    append(issues, check_fonts(st.font_c));
    append(issues, check_sizes(st.sz_c));
    append(issues, check_indent(st.body_total, st.body_no_indent));
    append(issues, check_margins(st.margins));
  }
  append(issues, check_punct(reading));
  append(issues, check_references(reading));
  append(issues, check_captions(reading, st.tables));

  result.struct_issues =
      check_structural_pages(reading.paras, st, profile::is_manual_profile(profile));

  if (templated) {
    append(issues, template_driven_checks(reading, st, profile::FormatProfile(profile)));
  }
  sort_by_severity(issues);
  return result;
}

std::vector<Issue> collect_manual_items(const std::filesystem::path& path,
                                        const base::Json& profile) noexcept {
  try {
    return split_issues(diagnose(path, profile).all_issues).manual;
  } catch (...) {
    return {};
  }
}

}  // namespace dvn::format_checker
