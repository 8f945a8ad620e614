// The manual profile: the values of a confirmed manual form turned into a
// format profile that the check and the fix read as they read one taken
// from a template. A value that cannot be read leaves its key out, and the
// engines apply their general rules there. Plain functions without a
// display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/gui/manual_form.hpp"
#include "dvn/gui/profile_values.hpp"

namespace dvn::gui {

// The ranges of typed numbers. A value outside its range is unreadable: a
// negative margin would make the fix write a package that Word reports as
// damaged, and a size of 1e300 points or an infinite spacing no writer can
// use. The font-size range is SIZE_PT_RANGE.
// Page margins in centimetres.
inline constexpr NumberRange MARGIN_CM_RANGE{0.0, false, 10.0};
// Space before and after in points; first-line and hanging indents in
// characters.
inline constexpr NumberRange SPACING_RANGE{0.0, false, 100.0};
// Space before and after in lines.
inline constexpr NumberRange SPACING_LINES_RANGE{0.0, false, 10.0};
// Exact and at-least line spacing in points.
inline constexpr NumberRange LINE_PT_RANGE{0.0, true, 1584.0};
// A multiple of the line (多倍行距), in lines.
inline constexpr NumberRange LINE_LINES_RANGE{0.0, true, 132.0};

// The `source` of a manual profile.
inline constexpr std::string_view MANUAL_SOURCE = "手动填写格式";

// A typed number: text that, surrounding white space ignored, is an
// optional sign, then digits with an optional decimal point and further
// digits (or a point and digits), then an optional exponent ("e", a sign,
// digits). Digits of any script count ("３" is 3); the point is the ASCII
// one. A JSON number (only a hand-edited remembered form holds one) counts
// as it is. The number must be finite and lie in `range`. nullopt for
// anything else: null, true, "20磅", "1,5", "inf", "nan", "1e400", "1_0".
std::optional<double> m_num(const base::Json& value, const NumberRange& range);

// A font size: the pair (sz in half-points, the size text) of a size name
// of CN_SIZE_PT or of a number of points (m_num within SIZE_PT_RANGE); sz
// is points x 2 truncated. nullopt for what is neither, for empty text and
// for values that are no text.
std::optional<std::pair<std::int64_t, std::string>> m_sz(const base::Json& value);

// The line spacing of a line type of MANUAL_LINE_TYPES (profile::
// line_of_choice) with the value beside it read by m_num: the lines of
// 多倍行距 within LINE_LINES_RANGE, the points of 固定值 and 最小值 within
// LINE_PT_RANGE; the value of 单倍, 1.5 and 2倍 is ignored. nullopt for any
// other type, a type that is no text, and a spacing whose number is needed
// and not readable.
std::optional<profile::LineSpacing> m_line(const base::Json& type, const base::Json& value);

// A space before or after: the text that profile::spacing_of_text reads (a
// number of points, or N 磅, N pt, N 行), within SPACING_RANGE in points or
// SPACING_LINES_RANGE in lines; a JSON number (a hand-edited remembered
// form) is points. nullopt for anything else.
std::optional<profile::Spacing> m_spacing(const base::Json& value);

// The alignment code of a display name of ALIGN_DISPLAY, or nullopt.
std::optional<std::string> m_align(const base::Json& value);

// The format profile of the form values `values`, a new map in this key
// order: source (MANUAL_SOURCE), manual (true), comment_count (0),
// headingStyles ("1" to "3", each {styleId "HeadingN", name "标题 N"}),
// levels, and spec = {page: the margins top_cm, bottom_cm, left_cm,
// right_cm that were given} last and only when one was.
//
// `levels` holds "1", "2", "3", "body", "abstract_title", "abstract" and
// "reference_heading" when they hold a value, and always "reference", last.
// Each takes its English font from `global_en_font` when it has none of its
// own. With `ref_use_default` ticked, "reference" is {style "gb7714",
// format "sequential"} alone and no "reference_heading" is made; otherwise
// "reference" holds what the entries were given, with hanging_tiers
// ({digits, chars} for 1 to 3 digits) and indent_type "hanging" when a
// tier was, followed by style and format.
//
// Line spacing and spacing are written by profile::set_line and
// profile::set_spacing: line_rule "single" with 240 for one line, "auto"
// with 240ths of a line for another multiple, "exact" or "atLeast" with
// points; before_pt / after_pt in points or before_lines / after_lines in
// lines, whole numbers as integers (24) and fractions as decimals (6.5).
// Sizes, comment_count and digits are integers; indents and margins are
// floats (2.0 stays "2.0" in JSON). A text is filled when it is non-blank text, a box when it is
// true; other values count as not given. Reads only `values`; never
// throws for any JSON.
base::Json build_manual_profile(const ManualFormValues& values);

}  // namespace dvn::gui
