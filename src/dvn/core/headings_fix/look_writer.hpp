// The writer of a paragraph's look: what a requirement asks for, written
// into one paragraph so that the reader sees it.
//
// The writer judges the paragraph by what it shows (thesis::deviations,
// read through the document's Look, with the styles of the corrected
// copy) and writes each property that deviates, and only those, as direct
// formatting, so that no style below it, neither the thesis's base style
// nor a list level, shows through:
//   fonts      w:eastAsia, or w:ascii and w:hAnsi, in the w:rFonts of
//              each text run that shows another font, its theme
//              attributes taken away (and its w:hint, with the Western
//              font, where the run holds no mark the hint decides);
//   size       w:sz and w:szCs of each text run of another size (a
//              requirement that states no size leaves every run its own);
//   bold       w:b on each run that shows otherwise (off as w:val="0"
//              where its styles make it bold);
//   alignment  w:jc;
//   indent     w:ind in characters and in twips that agree (twips =
//              characters × the paragraph's size in points × 20): the
//              first line (w:firstLineChars, w:firstLine; the left edge
//              at the margin, w:leftChars and w:left 0, where it is not),
//              or a hanging
//              indent with the left edge as far in (w:hangingChars,
//              w:hanging, w:leftChars, w:left); blanks typed at the start
//              of the text that do not give the indent required are taken
//              out, since the reader counts them in;
//   line       w:line with w:lineRule;
//   spacing    w:before / w:after in twips, with w:beforeLines /
//              w:afterLines in lines where lines are asked for (the twips
//              agreeing at the section's line pitch), else lines of 0, and
//              automatic spacing switched off where it decides;
//   page break w:pageBreakBefore.
// Each child goes to its place in its properties (schema_order.hpp); what
// the writer does not govern stays as it is. Then the paragraph is read
// again, and what deviates now (a property that hangs on one written) is
// written in a second round: what still deviates after it is the caller's
// to report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/deviations.hpp"

namespace dvn::headings_fix {

// What writing a requirement into a paragraph did.
struct Written {
  // The deviations the paragraph showed, with those the second round
  // found, in the order of thesis::Property: every property written.
  std::vector<thesis::Deviation> before;
  // Those it still shows.
  std::vector<thesis::Deviation> left;
  // The blanks taken from the start of its text, as they were ('\t' for
  // a tab); empty when none were.
  std::string typed;

  bool changed() const noexcept { return !before.empty(); }
};

// Brings the w:p `p` to `required`, as `look` reads it. Throws
// docxutils::XmlError only for `p` that is no w:p of a tree.
Written write_look(pugi::xml_node p, const profile::Requirement& required,
                   const docxutils::Look& look);

// Takes the blanks that open the text of `p` (spaces, ideographic and
// no-break spaces, tabs; up to its first other character, in its runs as
// the Look reads them) out of it, and returns them. A run left without
// text keeps its properties.
std::string remove_typed_blanks(pugi::xml_node p);

}  // namespace dvn::headings_fix
