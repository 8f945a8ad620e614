// The page-margin correction: every section of the thesis gets the
// margins that the profile asks for (thesis::required_margins: a
// correction of the confirmation window, a comment or the manual form, else
// the template's own page set-up, its gutter included), turned with the
// page in a landscape section.
//
// Every section is corrected, not only the one that holds the body text: a
// thesis with one section per chapter would otherwise keep the old margins
// in all chapters but the last, and the check of the corrected copy would
// still report them.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// One side whose margin changed: its label (「上」, 「下」, 「左」, 「右」,
// 「装订线」; for the sides of landscape sections with
// thesis::LANDSCAPE_MARK before it, 「横向页上」), the old margin (the twips
// in centimetres as "%.2fcm", twips / 1440 * 2.54, so 1800 shows 3.17cm, or
// "（默认）" when no section of that orientation states the side) and the
// new one (RequiredMargin::display followed by the source's name in
// full-width brackets: 「2.50cm（模板页面设置）」).
struct MarginChange {
  std::string label;
  std::string old_display;
  std::string new_display;

  bool operator==(const MarginChange&) const = default;
};

struct MarginFix {
  // One entry per side and orientation that changed in some section, the
  // sides of portrait pages first, each orientation's in the order top,
  // bottom, left, right, gutter; the old value shown is
  // that of the first section whose side changed and whose w:pgMar states
  // it, else that of the first section of the same orientation whose
  // w:pgMar states it.
  std::vector<MarginChange> entries;

  bool changed() const noexcept { return !entries.empty(); }
};

// Gives every section of `root` (the w:document of the thesis, changed in
// place) the margins `profile` asks for: each w:sectPr in document
// order, the section breaks inside paragraphs and the body's final section
// alike; a w:sectPr inside a revision record (w:sectPrChange, w:pPrChange)
// holds earlier properties and is left alone.
//
// A side is corrected where the section's requirement
// (thesis::margin_changes) gives it a value that the section's w:pgMar
// does not show (thesis::margin_conforms: absent, or further from it than
// the tolerance); the attribute is then set to it. A section without w:pgMar gets one at its
// place among the section properties, holding every margin WordprocessingML
// requires: the sides corrected; header, footer and gutter as the nearest
// preceding section with a w:pgMar states them, else the nearest
// following one; and for the rest the defaults of a new Word document (top
// and bottom 1440, left and right 1800, header 851, footer 992, gutter 0),
// so that no side reads as zero.
//
// Nothing changes, and no entry is made, without a profile, when it asks
// for no margin, or without a w:sectPr. Throws docxutils::XmlError,
// before it changes anything, when an attribute it must compare is no
// whole-number text (such as "1800.5"), naming the section and the side.
MarginFix fix_sect_margins(pugi::xml_node root, const profile::FormatProfile& profile);

}  // namespace dvn::headings_fix
