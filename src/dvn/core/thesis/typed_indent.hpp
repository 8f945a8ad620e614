// A first-line indent typed as full-width spaces. A student who opens a
// paragraph with 「　　」 instead of giving it an indent sees it indented
// by as many characters as there are spaces, whatever its fonts: the
// ideographic space (U+3000) is one character wide. The fix and the check
// count those spaces into the indent the paragraph shows, so that the fix
// does not put an indent of its own in front of them and the check does
// not ask for one. Half-width spaces are not counted: their width depends
// on the font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dvn::thesis {

// The number of ideographic spaces (U+3000) that open `text`, before any
// other character.
std::size_t typed_indent_chars(std::string_view text) noexcept;

// Whether `text` holds a character after the ideographic spaces that open
// it: the typed indent ends in it.
bool typed_indent_ends_in(std::string_view text) noexcept;

// The first-line indent, in hundredths of a character, that a paragraph
// opening with `typed` ideographic spaces must state to show `asked`
// hundredths of a character: what is left of `asked` after the spaces,
// never less than 0.
std::int64_t indent_after_typed(std::int64_t asked, std::size_t typed) noexcept;

}  // namespace dvn::thesis
