// Is a paragraph style one of Word's built-in heading styles, and of which
// level?
//
// Word names its built-in heading styles "heading 1" to "heading 9" in
// every language, but the ids differ: English Word writes "Heading1", ...,
// Chinese Word writes "1", "2", "3". A test of the id alone tells every
// thesis written in Chinese Word that it uses no heading style, although
// Word generates its contents from those styles. Every engine that asks
// this question asks it here, so that they agree. Here too are the ids of
// the built-in heading styles that a fix gives the headings when the
// profile names no styles of the school.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dvn/core/docxutils/records.hpp"

namespace dvn::thesis {

// The heading level of the style `style_id` (with its definition `entry`,
// or nullptr when the style map lacks it) when it is a built-in heading
// style, nullopt when it is none.
//
// The style is a built-in heading style when its id begins with "Heading"
// (case-sensitive), or when its name, trimmed of white space and
// lower-cased, is "heading N" with N one digit from 1 to 9. The level is
// the digit of an id "Heading1" to "Heading9", else the N of such a name,
// else 0: a style whose id begins with "Heading" but whose id and name name
// no level ("HeadingChar", "Heading10") is a heading style of unknown
// level. An empty id is no heading style.
std::optional<int> builtin_heading_level(std::string_view style_id,
                                         const docxutils::StyleEntry* entry);

// The same with the definition looked up in `styles`.
std::optional<int> builtin_heading_level(std::string_view style_id,
                                         const docxutils::StyleMap& styles);

// The heading levels whose built-in style a fix applies when the profile
// names no heading styles, 1 to 3.
inline constexpr std::int64_t BUILTIN_HEADING_LEVELS = 3;

// The built-in heading style id of level 1, 2 and 3 (element level - 1).
inline constexpr std::array<std::string_view, 3> STYLE_FOR = {"Heading1", "Heading2", "Heading3"};

// The built-in style id of `level`, or nullopt for a level outside 1 to 3.
std::optional<std::string_view> builtin_heading_style(std::int64_t level) noexcept;

}  // namespace dvn::thesis
