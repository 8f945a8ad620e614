// Two generic checks that need no format profile: gaps in the bracketed
// numbering of the reference list and entries without a year of
// publication, and fewer chapter-numbered table captions (表X-X) than
// tables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

// Paragraphs after the reference heading that are looked at (the heading
// itself not counted).
inline constexpr std::size_t REF_SCAN_PARAGRAPHS = 199;
// Missing entry numbers named in the finding.
inline constexpr std::size_t REF_MISSING_SHOWN = 10;

// On the entries after the reference heading (find_ref_start with
// `styles`, so a contents line never starts the list), up to a 第N章 line:
// a "中" finding naming the first missing [n] numbers between the smallest
// and the largest number found, then a "低" finding counting the entries
// without a year (19xx or 20xx). A paragraph without a bracketed number is
// no entry. Numbers of any length are compared by value.
std::vector<Issue> check_references(const std::vector<docxutils::ParagraphRecord>& paras,
                                    const docxutils::StyleMap& styles);
// The same on the reference heading, the entries and the end of the list
// that `roles` (of `paras`) give.
std::vector<Issue> check_references(const std::vector<docxutils::ParagraphRecord>& paras,
                                    const thesis::ThesisRoles& roles);

// A "低" finding when fewer paragraphs begin with a 表X-X caption (an
// optional 续 first; a mention in running text is none) than the document
// has tables.
std::vector<Issue> check_captions(const std::vector<docxutils::ParagraphRecord>& paras,
                                  const docxutils::TableBorders& tables);

namespace detail {

// The first `limit` integers between the smallest and the largest of
// `numbers` (base::decimal_digits forms, in any order, repeats allowed) that are
// not among them, ascending. Work grows with the count of numbers and the
// limit, never with the size of a gap.
std::vector<std::string> missing_numbers(std::vector<std::string> numbers, std::size_t limit);

}  // namespace detail
}  // namespace dvn::format_checker
