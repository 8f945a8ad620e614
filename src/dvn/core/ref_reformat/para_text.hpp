// Giving a reference entry's paragraph its new text while keeping what
// carries no text: the paragraph's properties, its bookmarks, proofing and
// permission marks, the ranges and references of the comments already on
// it. The entry takes the character formatting of the run that held most
// of its text.
#pragma once

#include <string_view>

#include <pugixml.hpp>

namespace dvn::ref_reformat {

// Whether a w:t holding `text` needs xml:space="preserve" so that Word
// keeps its blanks: white space at either end, a tab or line break, or two
// blanks in a row.
bool needs_preserved_space(std::string_view text) noexcept;

// Makes `text` the whole text of the w:p `paragraph`, which must hold
// nothing that first_untouchable() (plan.hpp) finds. Afterwards:
//  * the direct run that held most text (a w:t, w:tab, w:br or w:cr; the
//    characters of its w:t and one for each tab or break; the first of
//    those that held as much) takes the place of the first run that held
//    text, keeps its attributes, its w:rPr and its marks, and holds the
//    text in one w:t (xml:space="preserve" where needed) in place of its
//    text elements;
//  * the other direct runs lose their text elements; those left with
//    nothing but their w:rPr go;
//  * the comment-reference runs that stood before the first text run follow it, in
//    their order; the other comment-reference runs, the w:pPr, the marks
//    without text (proofing marks, bookmarks, permission and comment
//    ranges) and the runs that held no text stay where they are.
// A paragraph without a text run gets a new run with the text before its
// first comment-reference run, or after its content when it has none.
// Throws std::invalid_argument, changing nothing, when `paragraph` is no
// w:p or holds what first_untouchable() finds.
void set_para_text(pugi::xml_node paragraph, std::string_view text);

}  // namespace dvn::ref_reformat
