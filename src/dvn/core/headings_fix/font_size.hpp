// A paragraph's explicit font size, as its runs state it.
#pragma once

#include <cstdint>
#include <optional>

#include <pugixml.hpp>

namespace dvn::headings_fix {

// The size in half-points of the first run below `p` (at any depth, in
// document order) whose own w:rPr has a w:sz whose w:val reads as a whole
// number (Python int(): "24", " 24", "２４"); a run without w:rPr, a w:sz
// without w:val, an empty value and a value that is no whole number
// ("10.5", "12pt") are passed over. Only w:sz counts, not w:szCs. nullopt
// when no run states a usable size: the paragraph takes its size from its
// style.
std::optional<std::int64_t> para_font_size_half_pt(pugi::xml_node p);

}  // namespace dvn::headings_fix
