// The number and the outline level a paragraph shows when the fix gives it
// another paragraph style.
//
// A thesis may number its chapters with a list of its own style (「章」,
// whose list level says 「第%1章」) while the style the fix puts its
// chapters in names another list (「%1.」) or none. The number the reader
// saw stays: the list, level and counter that numbered the paragraph
// through its old style go with it onto the paragraph itself, and a
// paragraph that showed no number does not join the new style's list.
// Written so, every paragraph belongs to the lists it belonged to before,
// so every label, counted in order, is the one it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"

namespace dvn::thesis {

// The w:numPr the fix writes on a paragraph it restyles: the list
// instance `num_id` ("0": numbering off) and the level `ilvl` (nullopt:
// not written).
struct KeptNumbering {
  std::string num_id;
  std::optional<std::int64_t> ilvl;

  bool operator==(const KeptNumbering&) const = default;
};

// What the paragraph `p`, whose own style is `old_style` (nullopt: none)
// in the thesis's styles `before`, must state for its number to stay once
// its style is `new_style` in the styles of the corrected copy `after`:
// nullopt where it shows the same list either way (its own w:numPr
// states its list, or both styles' chains name the same list and level,
// or neither names one); the old chain's list and level where it had one;
// w:numId 0 where only the new style's chain numbers it.
std::optional<KeptNumbering> kept_numbering(pugi::xml_node p,
                                            std::optional<std::string_view> old_style,
                                            std::string_view new_style,
                                            const docxutils::StyleMap& before,
                                            const docxutils::StyleMap& after);

// Writes `kept` into the w:pPr of `p` (added where missing, at its place):
// a w:numPr with its w:ilvl (unless the paragraph states its level
// already, or `kept` names none) and its w:numId.
void write_kept_numbering(pugi::xml_node p, const KeptNumbering& kept);

// The outline level that a paragraph scanned as `f`, in the paragraph
// style `style` (nullopt: the default paragraph style) of `styles`, shows
// in Word's outline: 1 to 9, or 0 for body text. Its own w:outlineLvl
// first, else the first of its style's chain (docxutils::style_outline_level),
// else the level of a style named "heading N".
int shown_outline_level(const docxutils::ParagraphScan& f, std::optional<std::string_view> style,
                        const docxutils::StyleMap& styles);

}  // namespace dvn::thesis
