// Two generic checks: page margins that differ markedly top against
// bottom or left against right, and half-width punctuation next to Chinese
// characters before the reference list.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"

namespace dvn::format_checker {

// Chinese characters of the punctuation check: U+3400 to U+9FFF inclusive.
inline constexpr char32_t CJK_FIRST = 0x3400;
inline constexpr char32_t CJK_LAST = 0x9FFF;

// Half-width marks that should be full width after Chinese text.
inline constexpr std::array<char32_t, 8> HALF_PUNCT = {U';', U',', U')', U'.',
                                                       U'!', U':', U'?', U'('};

// Up to two "中" findings: top against bottom, then left against right,
// when both margins of a pair read as whole twips and their values in
// centimetres (1440 twips to the inch, rounded to two decimals) differ by
// 0.5 cm or more. A missing map gives nothing.
std::vector<Issue> check_margins(const std::optional<docxutils::PageMargins>& margins);

// One "中" finding counting the half-width marks with a Chinese neighbour in
// the paragraphs before the reference list (find_ref_start with `styles`),
// with the first five as examples.
std::vector<Issue> check_punct(const std::vector<docxutils::ParagraphRecord>& paras,
                               const docxutils::StyleMap& styles);

// The same with the index that find_ref_start gave for `paras`, for a
// caller that has already looked for the reference list.
std::vector<Issue> check_punct(const std::vector<docxutils::ParagraphRecord>& paras,
                               std::optional<std::size_t> ref_start);

namespace detail {

// A margin in centimetres: the text read as a whole number of twips
// (surrounding white space allowed), times 2.54 / 1440, rounded to two
// decimals; nullopt for a missing or unreadable value.
std::optional<double> margin_cm(const std::optional<std::string>& twips);

}  // namespace detail
}  // namespace dvn::format_checker
