// Two generic checks: page margins that differ markedly top against
// bottom or left against right, and half-width punctuation next to Chinese
// characters before the reference list that the fix leaves.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/reading.hpp"

namespace dvn::format_checker {

// Chinese characters of the punctuation check: U+3400 to U+9FFF inclusive.
inline constexpr char32_t CJK_FIRST = 0x3400;
inline constexpr char32_t CJK_LAST = 0x9FFF;

// Half-width marks that read wrong next to Chinese text.
inline constexpr std::array<char32_t, 8> HALF_PUNCT = {U';', U',', U')', U'.',
                                                       U'!', U':', U'?', U'('};

// Up to two "中" findings: top against bottom, then left against right,
// when both margins of a pair read as whole twips and their values in
// centimetres (1440 twips to the inch, rounded to two decimals) differ by
// 0.5 cm or more. A missing map gives nothing. No fix step corrects them:
// the fix sets the margins that a profile asks for, and this check runs
// without one.
std::vector<Issue> check_margins(const std::optional<docxutils::PageMargins>& margins);

// The half-width punctuation that the fix leaves, in one "低" finding (no
// fix step): the HALF_PUNCT marks next to a Chinese character in the
// body's text and on the structural pages (the abstract, the
// acknowledgement) that the punctuation pass does not convert (those it
// converts are named with their paragraphs, planned_checks.hpp): a full
// stop, a mark after a digit or a Latin letter (「x=1,y=2」, a web address),
// a mark in a heading, a caption or on a page that the fix does not
// convert; the user must judge them, and the message says why the fix
// leaves them, with the first five as examples.
std::vector<Issue> check_punct(const ThesisReading& reading);

namespace detail {

// A margin in centimetres: the text read as a whole number of twips
// (surrounding white space allowed), times 2.54 / 1440, rounded to two
// decimals; nullopt for a missing or unreadable value.
std::optional<double> margin_cm(const std::optional<std::string>& twips);

}  // namespace detail
}  // namespace dvn::format_checker
