// The font table of the corrected copy names the families the fix writes.
//
// A thesis converted from .doc names its fonts with alternates
// ("宋体;SimSun"), in its runs and in word/fontTable.xml; the fix writes
// the first family into the runs of the main part, and Word looks a run's
// font up in the table by its name. So each entry whose name carries
// alternates gets a copy under its first family, where the table has none:
// the entry itself stays, since the runs of the other parts (headers,
// footers, notes the fix leaves) still name it. The styles part names the
// first families only.
#pragma once

#include "dvn/core/docxutils/package.hpp"

namespace dvn::headings_fix {

inline constexpr std::string_view FONT_TABLE_PART = "word/fontTable.xml";

// Adds to the font table of `package` the first-family entries it lacks;
// a package without a font table, or whose table names no font with
// alternates or already holds each first family, is left as it is (the
// part is then not written anew). A font table that cannot be read is
// left as it is too.
void add_first_family_fonts(docxutils::Package& package);

// Sets every font of the styles part of `package` (its styles and
// document defaults) that names alternates to its first family
// (thesis::fonts_to_first_families), as the output will have it (after the
// template's definitions went in): a style that names alternates needs
// the fix as a run does, and the paragraphs that take their font from it
// then show the first family.
// A package without a styles part, or whose part cannot be read, or names
// no alternates, is left as it is (the part is then not written anew).
void first_family_style_fonts(docxutils::Package& package);

}  // namespace dvn::headings_fix
