// The display texts that change records carry: the excerpt of a
// paragraph's text, the summary of the requirement that was applied
// (`new`), and the summary of the explicit formatting a paragraph carried
// before (`old`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// The excerpt lengths, in characters (code points): headings, the other
// records of the fix run, the records of the passes over the whole
// document (images, punctuation, numbering).
inline constexpr std::size_t HEADING_EXCERPT = 60;
inline constexpr std::size_t FIX_EXCERPT = 50;
inline constexpr std::size_t PASS_EXCERPT = 40;

// `text` stripped of surrounding white space (the ideographic space
// included), then its first `n` code points: a character outside the Basic
// Multilingual Plane (CJK Extension B, an emoji) counts as one. The whole
// text when it is shorter.
std::string excerpt(std::string_view text, std::size_t n);

// The excerpt of a paragraph's text (paragraph_text).
std::string para_excerpt(pugi::xml_node p, std::size_t n);

// The requirement as a record shows it: the parts that apply, in this
// order, joined with " / ":
//   "字体" + zh_font, when set (text read as its family,
//     thesis::font_family, as the run writer writes it);
//   "字号" + size (the display size, such as 小四), when set;
//   "首行缩进%s字符" with indent_chars in %g form (0 when missing or
//     unreadable), when indent_type is "first";
//   "固定值%s磅" with line_val in %g form, when line_rule is "exact" and
//     line_val is set.
// A key is set when its value is truthy (the text "0" is); a value that is
// no text shows in its Python text form. "（同模板）" when no part applies,
// or with `manual_form` (the requirement is one the student typed into the
// manual form) "（同您填写的要求）". Bold, alignment, spacing, hanging
// indents and other line rules are applied by the writers but not shown.
// Never throws but std::bad_alloc.
std::string fmt_summary(const profile::LevelSpec& spec, bool manual_form = false);

// The explicit formatting of the paragraph `p` (a w:p) as a record shows
// it, read from its runs at any depth (hyperlinks and other containers
// included) and its own w:pPr, never from styles:
//   "字体" + the first non-empty w:rFonts/@w:eastAsia of a run's own w:rPr;
//   "字号%dpt" with thesis::explicit_font_size halved and the
//     fraction dropped (21 half-points give 10pt), left out when there is
//     none or it is 0;
//   always "有缩进" when w:pPr/w:ind has a non-empty w:firstLineChars ("0"
//     counts), else "无缩进" (an indent in twips, a hanging or a left
//     indent shows as "无缩进").
// Font and size may come from different runs; a w:sz value that is no
// whole number (a measure such as "10.5pt") is passed over for a later
// run's size. Joined with " / "; never empty. Read-only.
std::string current_fmt(pugi::xml_node p);

}  // namespace dvn::headings_fix
