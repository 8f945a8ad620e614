// The checks of "format-check": one thesis compared with a school's format
// profile, as a list of findings in the order in which they were found.
//
// Six things are looked at: numbered paragraphs that read as headings but
// carry no heading style; headings whose size or East Asian font differs
// from the template's heading style; the size of plain body paragraphs; the
// four page margins; vertical lines in tables when the template's tables
// are three-line tables; the numbering, years and type marks of the
// reference list. Profile and document values are compared as texts, with
// no unit conversion and no tolerance.
//
// Of the profile only `headings` (their `size` and `font`), `body` (its
// `size`), `page` (`top`, `bottom`, `left`, `right`) and `tables.threeLine`
// are read (profile_values.hpp). A missing key or a null counts as absent;
// a value of the wrong kind (a `headings` that is no map) makes every check
// entry throw std::runtime_error before anything is compared. A number is
// compared in its text form, so a size 32 differs from a paragraph's "30";
// `threeLine` counts only as the JSON value true.
//
// Contents lines (thesis::is_contents_line) are no headings, nor is a
// sentence (thesis::looks_like_body_despite_heading_style, the test by
// which the fix never makes one a heading). A heading
// style is Word's built-in heading style of level 1 to 3, known by its id or
// by its name (thesis::builtin_heading_level: Chinese Word names its
// styles 1 to 3 "heading 1" to "heading 3"), or a style whose id holds the
// heading style pattern.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_check/template_check_issue.hpp"

namespace dvn::format_check {

// Word's built-in heading styles up to this level count as heading styles.
inline constexpr int MAX_HEADING_STYLE_LEVEL = 3;
// The body size check reports at most this many paragraphs.
inline constexpr std::size_t MAX_BODY_FINDINGS = 3;
// The reference window: this many characters from the first "参考文献".
inline constexpr std::size_t REFERENCE_WINDOW = 4000;
// The numbering finding lists at most this many missing numbers.
inline constexpr std::size_t MAX_LISTED_MISSING = 20;

// "一级标题", "二级标题", "三级标题"; "标题" for any other level.
std::string_view lvl_name(int level);

// Checks the kinds of the profile's values first (check_profile_kinds),
// then opens the thesis at `client_path` (throws what docxutils::Package
// throws), reads its paragraphs, its style map (empty when the style part
// is missing or cannot be read, docxutils::style_map_or_empty),
// first-section margins and table borders, and runs check_records on them.
// The thesis is only read.
std::vector<TemplateCheckIssue> check(const std::filesystem::path& client_path,
                                      const base::Json& profile);

// The same over the main part and the style part of an open package, as
// they stand.
std::vector<TemplateCheckIssue> check(const docxutils::Package& package, const base::Json& profile);

// The checks over a thesis's records and its style map: headings, body
// size, margins, tables, then the reference findings of check_refs. Throws
// what check_profile_kinds throws.
std::vector<TemplateCheckIssue> check_records(const std::vector<docxutils::ParagraphRecord>& paras,
                                              const docxutils::StyleMap& styles,
                                              const docxutils::PageMargins& margins,
                                              const docxutils::TableBorders& tables,
                                              const base::Json& profile);

// The reference findings: gaps in the numbering of the window that begins
// at the first "参考文献" of the joined text, then the entries without a
// year or without a type mark.
std::vector<TemplateCheckIssue> check_refs(const std::vector<docxutils::ParagraphRecord>& paras);

namespace detail {

// The numbers missing between the smallest and the largest of `numbers`
// (decimal digit texts of any length, leading zeros allowed): the first
// `limit` of them in increasing order, and how many there are in all, as
// decimal text ("0" when none). Work and memory are bounded by the count
// of `numbers` and `limit`, never by the width of the range.
struct MissingNumbers {
  std::vector<std::string> first;
  std::string total;
};
MissingNumbers missing_numbers(const std::vector<std::string>& numbers,
                               std::size_t limit = MAX_LISTED_MISSING);

}  // namespace detail

}  // namespace dvn::format_check
