// The profile summary of the confirmation window: a format profile as short
// Chinese lines that state the school template's requirements in words a
// student understands. A plain function without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"

namespace dvn::gui {

// The line given when the profile yields no other line.
inline constexpr std::string_view SUMMARY_NOTHING_FOUND =
    "（未从模板提取到明确的格式要求，将按通用规范处理。）";

// The summary lines of `profile`, in this order and each only when there
// is something to say: the page margins, the body text, heading levels 1
// to 3, then abstract, keywords, contents, references, title, tables,
// figures and footnotes, then where the template's comments disagreed
// (profile::dispute_lines). Never empty: with no line, the single line
// SUMMARY_NOTHING_FOUND.
//
// The requirements of the template's comments (`levels`, then `spec`) come
// first; the template's style definitions at the profile root (`page`,
// `body`, `headings`) are the fallback. Of the root records, which hold
// raw style values, a numeric `size` is half-points, `firstLineChars`
// hundredths of a character and `line` twentieths of a point (240ths of a
// line under the rule "auto"). Fonts, sizes and margins show as stored,
// except sizes from `sz` in points and twips margins in centimetres.
//
// The indent, line spacing and spacing of the body and the headings are
// what the engines apply: the requirement as profile::read_requirement
// reads it, in the words of the vocabulary (profile/phrases.hpp):
// "首行缩进 2 字符" or "顶格", "1.5倍行距", "行距 固定值 20 磅" (a line_val
// without a rule is exact), "段前 0.5 行", "段后 6 磅"; a template's style
// record adds its raw first-line indent and line ("行距 20 磅") where it
// states none. The margins are those the fix sets (thesis::required_margins:
// a correction of the confirmation window, a comment or the form, the
// template's page set-up), each as its source states it and "—" for a
// side none gives, the gutter only where one is set. Entries
// of the wrong kind (a heading given as text, a `levels` that is a list)
// count as absent. Never throws.
std::vector<std::string> profile_summary(const base::Json& profile);

}  // namespace dvn::gui
