// The one diagnosis run of a thesis: the package is opened once, the
// paragraph records and the statistics are built once, and every check runs
// on them in a fixed order. The check report and the fix's list of manual
// items both come from here, so they rest on the same findings.
#pragma once

#include <filesystem>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/stats.hpp"

namespace dvn::format_checker {

struct DiagnosisResult {
  // Every finding but those on the structural pages, ordered by severity
  // (stable: equal ranks keep the order of the checks and within them).
  std::vector<Issue> all_issues;
  // The structural-page findings, in the order that check made them; never
  // sorted and never part of all_issues.
  std::vector<Issue> struct_issues;
  // The statistics, handed back so that the report needs no second pass.
  DiagnosisStats st;
};

// True when `profile` counts as a profile: an object with at least one
// key. Null, an empty object and any other value count as none.
bool has_profile(const base::Json& profile) noexcept;

// Diagnoses the .docx at `path`. Without a profile the generic checks
// judge heading styles, fonts, sizes, indents and margins; with one, the
// template-driven checks take their place. Headings, three-line tables,
// punctuation, the reference list, captions and the structural pages are
// checked in both cases. The checks read the paragraphs as the fix does
// (read_thesis), and each finding names the fix step that corrects it, or
// none. `profile` is used as given (the command line puts
// it through normalize_heading_styles first). Reads only. A missing file, a
// file that is no ZIP archive or lacks its main part, a main part that does
// not parse and any error of a check reach the caller; a style part that
// cannot be read or parsed counts as missing (the thesis is checked with an
// empty style map).
DiagnosisResult diagnose(const std::filesystem::path& path, const base::Json& profile = nullptr);

// The same over an open package: its main part and its style part as they
// stand, its entry list for the media count.
DiagnosisResult diagnose(const docxutils::Package& package, const base::Json& profile = nullptr);

// The manual share (split_issues) of the findings of diagnose(path,
// profile): the findings that no fix step corrects, which the user must
// handle by hand. Structural-page findings are never among them. Any
// failure gives the empty list.
std::vector<Issue> collect_manual_items(const std::filesystem::path& path,
                                        const base::Json& profile = nullptr) noexcept;

// The same over an open package, its trees as they stand (a corrected
// thesis in memory).
std::vector<Issue> collect_manual_items(const docxutils::Package& package,
                                        const base::Json& profile = nullptr) noexcept;

}  // namespace dvn::format_checker
