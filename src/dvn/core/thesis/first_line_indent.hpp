// Whether the indent attributes of a paragraph indent its first line: a
// first-line indent or a hanging one other than 0, each in characters
// before twips, as Word reads a w:ind.
#pragma once

#include <optional>
#include <string_view>

#include <pugixml.hpp>

namespace dvn::thesis {

// Whether the first-line amounts (w:firstLineChars in hundredths of a
// character, else w:firstLine in twips) or the hanging ones
// (w:hangingChars, else w:hanging) indent: true when either that is there
// is not 0 (a value that reads no number counts as 0); nullopt when none
// of the four is given.
std::optional<bool> indents_first_line(std::optional<std::string_view> first_line_chars,
                                       std::optional<std::string_view> first_line,
                                       std::optional<std::string_view> hanging_chars,
                                       std::optional<std::string_view> hanging);

// indents_first_line() of the attributes of the w:ind element `ind`:
// whether it states a first-line or hanging indent other than 0; nullopt
// when it states neither (a null `ind` included).
std::optional<bool> ind_indents(pugi::xml_node ind);

}  // namespace dvn::thesis
