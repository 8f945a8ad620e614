// The formatting attributes that decide how a paragraph and its text look,
// as one level of the document states them: the document defaults, a
// style, a numbering level, a paragraph's or a run's own properties.
//
// Each attribute is kept as the text the level writes, per attribute, so
// that a level that states w:firstLine alone leaves w:firstLineChars to
// the levels below it, as Word reads them; what the attributes come to
// (which one wins, in which unit) is decided where they are read together
// (shown.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dvn::docxutils {

// The attributes read, in the groups of their elements.
enum class Attr : unsigned char {
  // w:jc w:val
  jc,
  // w:ind (w:start and w:startChars, the strict names, as w:left and
  // w:leftChars)
  first_line,
  first_line_chars,
  hanging,
  hanging_chars,
  left,
  left_chars,
  // w:spacing
  before,
  before_lines,
  before_auto,
  after,
  after_lines,
  after_auto,
  line,
  line_rule,
  // w:pageBreakBefore, as "1" or "0"
  page_break_before,
  // w:numPr
  num_id,
  num_ilvl,
  // w:rFonts
  east_asia,
  east_asia_theme,
  ascii,
  ascii_theme,
  h_ansi,
  h_ansi_theme,
  // w:sz w:val
  size,
  // w:b, as "1" or "0"
  bold,
};
inline constexpr std::size_t ATTR_COUNT = static_cast<std::size_t>(Attr::bold) + 1;

// A tab stop of w:tabs: its position in twips and whether it clears the
// stop of that position that a level below sets.
struct TabStop {
  std::int64_t pos = 0;
  bool clear = false;
  bool operator==(const TabStop&) const = default;
};

// What one level states.
struct Props {
  std::array<std::optional<std::string>, ATTR_COUNT> values{};
  // w:tabs, in document order; empty when the level states none.
  std::vector<TabStop> tabs;

  const std::optional<std::string>& operator[](Attr a) const noexcept {
    return values[static_cast<std::size_t>(a)];
  }
  std::optional<std::string>& operator[](Attr a) noexcept {
    return values[static_cast<std::size_t>(a)];
  }
  bool states(Attr a) const noexcept { return (*this)[a].has_value(); }
  bool operator==(const Props&) const = default;
};

// The attributes that a w:pPr (with `props` a w:pPr) or a w:rPr states
// itself; a null node states none. A font name with alternates
// (「宋体;SimSun」) is kept as written. The w:rPr of a w:pPr (the paragraph
// mark's) is not read.
Props read_props(pugi::xml_node props);

// `over` laid over `under`: every attribute that `over` states replaces
// `under`'s, but for the groups that are one property to Word, which go
// whole from the level that states any of them: the first-line amount in
// twips (w:firstLine, w:hanging: a hanging indent is a negative first-line
// indent), the same in characters (w:firstLineChars, w:hangingChars),
// w:line with w:lineRule, and each font slot with its theme (w:eastAsia
// with w:eastAsiaTheme, w:ascii with w:asciiTheme, w:hAnsi with
// w:hAnsiTheme). Tab stops add up: `over`'s after `under`'s.
void lay_over(Props& under, const Props& over);

// An on/off attribute as Word reads it: absent or any value but "false",
// "0" and "off" is on.
bool is_on(std::optional<std::string_view> value) noexcept;

}  // namespace dvn::docxutils
