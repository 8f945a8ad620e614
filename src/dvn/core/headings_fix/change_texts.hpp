// The excerpt of a paragraph's text that change records carry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace dvn::headings_fix {

// The excerpt lengths, in characters (code points): headings, the other
// records of the fix run, the records of the passes over the whole
// document (images, punctuation, numbering).
inline constexpr std::size_t HEADING_EXCERPT = 60;
inline constexpr std::size_t FIX_EXCERPT = 50;
inline constexpr std::size_t PASS_EXCERPT = 40;

// `text` stripped of surrounding white space (the ideographic space
// included), then its first `n` code points: a character outside the Basic
// Multilingual Plane (CJK Extension B, an emoji) counts as one. The whole
// text when it is shorter.
std::string excerpt(std::string_view text, std::size_t n);

// The excerpt of a paragraph's text (paragraph_text).
std::string para_excerpt(pugi::xml_node p, std::size_t n);

}  // namespace dvn::headings_fix
