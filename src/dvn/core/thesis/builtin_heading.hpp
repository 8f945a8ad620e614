// Is a paragraph style one of Word's built-in heading styles, and of which
// level?
//
// Word names its built-in heading styles "heading 1" to "heading 9" in
// every language, but the ids differ: English Word writes "Heading1", ...,
// Chinese Word writes "1", "2", "3", WPS "2" for heading 1. A test of the
// id tells every thesis written in Chinese Word that it uses no heading
// style, although Word generates its contents from those styles. Every
// engine that asks this question asks it here, by the name, so that they
// agree. Here too are Word's usual ids of the built-in heading styles,
// which a fix gives a heading style it adds when the thesis has that id
// free.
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
// The style is a built-in heading style when its name, as names are
// compared (docxutils::style_name_key: any case, 「标题 N」 too), is
// "heading N" with N one digit from 1 to 9; the level is N. Its id says
// nothing: Word's 「Heading1」 is WPS's 「2」, and another thesis's 「2」 is
// its heading 2. An empty id, and a style the map lacks (Word shows its
// paragraphs as Normal), is no heading style.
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
