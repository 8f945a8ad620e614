// Is a paragraph style one of Word's built-in heading styles, and of which
// level?
//
// Word names its built-in heading styles "heading 1" to "heading 9" in
// every language, but the ids differ: English Word writes "Heading1", ...,
// Chinese Word writes "1", "2", "3". A test of the id alone tells every
// thesis written in Chinese Word that it uses no heading style, although
// Word generates its contents from those styles. Every engine that asks
// this question asks it here, so that they agree.
#pragma once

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

}  // namespace dvn::thesis
