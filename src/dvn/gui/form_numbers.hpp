// The number fields of the two forms, the manual form and the profile
// confirmation: how a typed number is read, the range each field takes,
// and the message that names the fields a form refuses. A form is used
// only when every filled number field reads as a number in its range.
// Plain functions without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"

namespace dvn::gui {

// The unit of a number field, which a typed value may repeat after the
// number: 磅 or pt, 字符, 厘米 or cm (letters in any case), 倍 for a
// multiple of the line, 行 for a space before or after in lines.
enum class NumberUnit { points, chars, cm, lines, spacing_lines };

// The values a number field takes: `low` to `high`, both included, in
// `unit`.
struct FieldRule {
  NumberUnit unit;
  double low;
  double high;
};

// The margins, the spacing before and after a paragraph, an indent, and a
// line spacing as a multiple of the line or in points.
inline constexpr FieldRule MARGIN_RULE{NumberUnit::cm, 0.0, 10.0};
inline constexpr FieldRule SPACING_RULE{NumberUnit::points, 0.0, 100.0};
inline constexpr FieldRule SPACING_LINES_RULE{NumberUnit::spacing_lines, 0.0, 10.0};
inline constexpr FieldRule INDENT_RULE{NumberUnit::chars, 0.0, 10.0};
inline constexpr FieldRule LINE_MULTIPLE_RULE{NumberUnit::lines, 0.5, 5.0};
inline constexpr FieldRule LINE_POINTS_RULE{NumberUnit::points, 1.0, 100.0};

// The number that `typed` states for a field of `unit`, as plain decimal
// text in ASCII: digits (full-width ones too) with at most one decimal
// point, where a decimal comma counts as one ("2,5" gives "2.5"), then at
// most the unit's own name ("2字符", "2.5厘米", "2.5cm", "20磅"), blanks
// around either allowed. nullopt for anything else: no digit, a sign, an
// exponent, a second point, another unit.
std::optional<std::string> read_typed_number(std::string_view typed, NumberUnit unit);

// read_typed_number, and nullopt also when the number lies outside `rule`.
std::optional<std::string> read_field_number(std::string_view typed, const FieldRule& rule);

// What a field of `rule` takes, for a message: "0–100 磅 之间的数字".
std::string rule_text(const FieldRule& rule);

// A filled field that a form refuses: its name as the message shows it,
// what was typed, and what it takes.
struct FieldRefusal {
  std::string key;   // the form's own name of the field
  std::string name;  // e.g. "① 一级标题 · 段前间距"
  std::string typed;
  std::string takes;  // e.g. rule_text of its rule
};

// The one message of a form that refuses `refusals` (not empty): each
// field named, with what it takes.
std::string refusal_message(const std::vector<FieldRefusal>& refusals);

// --- the manual form -----------------------------------------------------

// The rule of the manual form's number field `key` given the form's
// `values` (a line value follows its line type: in points for 固定值 and
// 最小值, a multiple of the line otherwise; a space before or after is in
// lines when its text ends in 行, else in points); nullopt for a field that
// is no number field.
std::optional<FieldRule> manual_field_rule(const base::Json& values, std::string_view key);

// The filled number fields of `values` (form key to text) that the form
// refuses, in the form's order.
std::vector<FieldRefusal> manual_form_refusals(const base::Json& values);

// `values` with every number field that reads in its rule replaced by its
// reading ("2字符" by "2", "20磅" by "20"; a spacing in lines keeps its
// unit: "0.5 行" by "0.5行"), the others unchanged.
base::Json with_numbers_read(const base::Json& values);

}  // namespace dvn::gui
