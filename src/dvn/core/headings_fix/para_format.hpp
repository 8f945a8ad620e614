// The paragraph format writer: the alignment, indentation, spacing, line
// spacing and page break that a requirement (LevelSpec) asks for, and on
// request a paragraph style, written into one paragraph's w:pPr.
//
// The writer owns the paragraph's direct alignment and spacing: it always
// removes them and writes back only what the requirement states, so that
// the style governs the rest. Indentation is handled more carefully:
//   1. the requirement says indent type "none" or a first-line indent of
//      0: the direct w:ind is replaced by an explicit zero
//      (w:firstLineChars="0" w:firstLine="0"), which also cancels a
//      first-line or hanging indent that the style chain would give;
//   2. a style is applied: the direct w:ind goes, so that the style's
//      definition takes effect;
//   3. the requirement states a first-line or hanging indent: the old
//      w:ind is replaced by one built from the requirement;
//   4. otherwise (the requirement says nothing about indentation) the
//      paragraph keeps its own w:ind.
// Every element it creates goes to its place in the paragraph properties;
// the children it keeps keep their order.
//
// The needs-fix tests (needs_fix.hpp) read a requirement through the same
// ParaFormat, so that they accept exactly what the writer writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml_rewrite.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// A first-line indent: w:firstLineChars and w:firstLine.
struct FirstLineIndent {
  std::int64_t chars = 0;  // hundredths of a character
  std::int64_t twips = 0;
};

// What the paragraph writer writes for one requirement. Numbers are read
// with num(); a value that reads no number, or whose conversion does not
// fit in 64 bits, counts as 0.
struct ParaFormat {
  // w:jc: align() of `align`, when `align` is set (truthy).
  std::optional<std::string_view> jc;
  // w:left and w:hanging: `hanging_cm` times 567, rounded half to even,
  // when `hanging_cm` is present (not null; 0 counts).
  std::optional<std::int64_t> hanging_twips;
  // w:leftChars and w:hangingChars: `hanging_chars` times 100, rounded
  // half to even, when `hanging_chars` is present.
  std::optional<std::int64_t> hanging_chars;
  // `indent_chars` times 100 and times 240, each truncated toward zero,
  // when no hanging key is present, `indent_chars` is set and
  // `indent_type` is not "none"; zero when no hanging key is present and
  // no indent is forced.
  std::optional<FirstLineIndent> first_line;
  // A hanging key is present, or a first-line indent is asked for: a new
  // w:ind is built.
  bool indent_requested = false;

  // A first-line indent of zero is asked for.
  bool zero_first_line() const noexcept {
    return first_line && first_line->chars == 0 && first_line->twips == 0;
  }
  // `indent_type` is the text "none", or `indent_chars` is the number 0
  // (the text "0" is not).
  bool no_indent_forced = false;
  // w:line and w:lineRule (line() of the requirement).
  LineSpacing line;
  // w:before and w:after: `before_pt` and `after_pt` truncated toward zero
  // to whole points, times 20, when present (0 counts).
  std::optional<std::int64_t> before_twips;
  std::optional<std::int64_t> after_twips;
  // A bare w:pageBreakBefore: `page_break_before` is set.
  bool page_break_before = false;
};

// Reads `spec` as the writer and the needs-fix tests use it.
ParaFormat para_format(const profile::LevelSpec& spec);

// `format` as it applies to the paragraph `p`, whose text opens with
// full-width spaces typed as an indent (typed_indent_chars): a first-line
// indent other than zero asked for is what is left of it after them
// (thesis::indent_after_typed), less one character's TWIPS_PER_CHAR per
// space in twips, down to an explicit zero where the spaces take it all.
// nullopt where `format` applies as it is: no such indent asked for, or no
// space typed. The writers write it and the needs-fix tests demand it, so
// that such a paragraph shows the indent asked for, not that and the
// spaces.
std::optional<ParaFormat> typed_indent_format(pugi::xml_node p, const ParaFormat& format);

// Writes `spec` into the w:p element `p` in place, with the first-line
// indent that typed_indent_format leaves it:
//   - a missing w:pPr is added first in the paragraph; with `style_id`,
//     the paragraph style is set (set_style());
//   - every w:jc and w:spacing of w:pPr is removed, whatever the
//     requirement holds, with all their attributes;
//   - every w:ind is removed when a new one is built (no indent forced
//     builds a zero one) or a style is applied; otherwise the paragraph's
//     own w:ind stays;
//   - added, each at its place in w:pPr: w:jc; w:ind with w:left and
//     w:hanging and/or w:leftChars and w:hangingChars (both pairs when both
//     hanging keys are present), else with w:firstLineChars and
//     w:firstLine; w:spacing with w:line and w:lineRule, w:before, w:after
//     (those that are asked for, in this order); a bare w:pageBreakBefore
//     replacing any that was there (without the request an existing one
//     stays).
// Applied twice with the same arguments it gives the same paragraph.
// Throws docxutils::XmlError, changing nothing, when `p` is no w:p of a
// tree.
void set_para_format(pugi::xml_node p, const profile::LevelSpec& spec,
                     std::optional<std::string_view> style_id = std::nullopt);
void set_para_format(pugi::xml_node p, const ParaFormat& format,
                     std::optional<std::string_view> style_id = std::nullopt);

// set_para_format() for one requirement in one tree, for a caller that
// formats many paragraphs of the tree alike: the properties it adds whole
// are copied from stamps made once in the tree (docxutils::WrittenStamps),
// which share their names and values, instead of being built name by name.
// The stamps stand in the tree while the writer lives: it must be gone
// before the tree is serialised.
class ParaWriter {
 public:
  // A writer of `format` for the tree that holds `tree_node`. Throws
  // docxutils::XmlError when `tree_node` is no node of a tree with a
  // document element.
  ParaWriter(pugi::xml_node tree_node, const ParaFormat& format);
  ~ParaWriter();
  ParaWriter(const ParaWriter&) = delete;
  ParaWriter& operator=(const ParaWriter&) = delete;

  // set_para_format(p, format, style_id): the same paragraph, and the same
  // throws, for a w:p of the writer's tree (or of another, without the
  // stamps).
  void set_para_format(pugi::xml_node p,
                       std::optional<std::string_view> style_id = std::nullopt) const;

 private:
  ParaFormat format_;
  std::optional<docxutils::WrittenStamps> stamps_;
};

}  // namespace dvn::headings_fix
