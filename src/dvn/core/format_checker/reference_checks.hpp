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
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

// Paragraphs after the reference heading that are looked at (the heading
// itself not counted).
inline constexpr std::size_t REF_SCAN_PARAGRAPHS = 199;
// Missing entry numbers named in the finding.
inline constexpr std::size_t REF_MISSING_SHOWN = 10;

// On the entries of the reference list (the reference heading, its
// entries and the end of the list of the roles in `reading`): a "中"
// finding naming the first missing [n] numbers between the smallest and
// the largest number found, then a "低" finding counting the entries
// without a year (19xx or 20xx). A paragraph without a bracketed number is
// no entry. Numbers of any length are compared by value. No fix step
// corrects either: the reference list keeps its numbers, and no year is
// invented.
std::vector<Issue> check_references(const ThesisReading& reading);

// A "低" finding when fewer paragraphs begin with a 表X-X caption (an
// optional 续 first; a mention in running text is none, and so is a line of
// a list of tables) than the document has tables. No fix step corrects it:
// the fix writes no caption.
std::vector<Issue> check_captions(const ThesisReading& reading,
                                  const docxutils::TableBorders& tables);

namespace detail {

// The first `limit` integers between the smallest and the largest of
// `numbers` (base::decimal_digits forms, in any order, repeats allowed) that are
// not among them, ascending. Work grows with the count of numbers and the
// limit, never with the size of a gap.
std::vector<std::string> missing_numbers(std::vector<std::string> numbers, std::size_t limit);

}  // namespace detail
}  // namespace dvn::format_checker
