// The character style of the mark that anchors a Word comment.
//
// Word names the style of a comment's reference mark in the run that holds
// it (w:rStyle), as it does for any run; a name that no style of the
// package defines is a dangling reference that Word has to repair. The
// style is Word's built-in 「annotation reference」, whatever its id: a
// thesis saved in Chinese Word may call it 「ad」, one saved by LibreOffice
// 「CommentReference」.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/package.hpp"

namespace dvn::docxutils {

// Word's name of the style, compared without regard to case.
inline constexpr std::string_view COMMENT_REFERENCE_NAME = "annotation reference";
// The id a new one takes when the styles use it for nothing else.
inline constexpr std::string_view COMMENT_REFERENCE_ID = "CommentReference";

// The id of the character style named COMMENT_REFERENCE_NAME among the
// w:style children of `styles_root` (a w:styles); when there is none, one
// is added as Word defines it (based on the default character style, 8 pt)
// under COMMENT_REFERENCE_ID, or under that id with the lowest number
// after it that no style uses, placed as the schema orders a style's
// children.
std::string comment_reference_style(pugi::xml_node styles_root);

// The same for the styles part of `package`, which is then written anew;
// nullopt for a package without a styles part, or with one that cannot be
// read (its comment marks then name no style: the comments are still
// written).
std::optional<std::string> comment_reference_style(Package& package);

}  // namespace dvn::docxutils
